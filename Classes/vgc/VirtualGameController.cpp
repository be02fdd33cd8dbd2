/*
 * Turns a layout text into live widgets, routes their touches either to the gamepad input or into
 * editing, and writes the edited widgets back to the store. init fetches the text and passes it to
 * loadConfig, which builds the tools, then the controls, then the screen-wide touch listeners, and
 * keeps the parsed layout so that saveConfig can merge live positions, sizes and states into it.
 * Each button, stick and pad callback tests the widget's own state: in the normal state it feeds
 * the input, otherwise the touch is queued and the next update turns the queue into at most one
 * selection. The widget lists hold references of their own, which removeAllControls gives back.
 */
#include "vgc/VirtualGameController.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "vgc/VirtualGameControllerElement.h"

#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "vgc/CustomVirtualGameControllerManagement.h"
#include "vgc/FuncationalControl.h"
#include "vgc/GameControllerButton.h"
#include "vgc/GameControllerDpad.h"
#include "vgc/GameControllerImage.h"
#include "vgc/GameControllerJoystick.h"
#include "vgc/GameControllerSwitch.h"
#include "vgc/GameControllerTrigger.h"

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

#include <glog/logging.h>

#include <new>

namespace cocos2d {
namespace ui {

namespace {

using Element = VirtualGameControllerLayout::Element;

// Gives back the reference each build step took with retain. Lists that only borrow their widgets,
// such as touchedWhileEditing, must not go through here.
template <class T>
void releaseAll(std::vector<T*>& list) {
    for (T* node : list) {
        // Removal drops the parent's reference while the list's own still keeps the node alive;
        // with the two calls swapped, the node could be gone before it is removed if the parent no
        // longer held it.
        node->removeFromParent();
        node->release();
    }
    list.clear();
}

} // namespace

VirtualGameController* VirtualGameController::create(int mode) {
    return createNode<VirtualGameController>(mode);
}

VirtualGameController::VirtualGameController(int mode)
    : input(GameControllerInput::kDeviceName, 0), mode(mode), settings() {}

VirtualGameController::~VirtualGameController() {
    // Runs while the lists and the mutex it uses still exist, since members are destroyed only
    // after this body. The listeners are null when no layout was read, hence the tests.
    removeAllControls();
    if (movableListener) movableListener->release();
    if (keyboardListener) keyboardListener->release();
}

// The result of loadConfig is not passed on, so a controller whose layout does not build still
// initialises, just without controls.
bool VirtualGameController::init() {
    if (!ImageView::init()) return false;
    if (mode == 1) {
        auto* shade = ImageView::create("general_shade.png", TextureResType::PLIST);
        if (shade) {
            shade->setTag(kShadeTag);
            // The adapt flag has to be off before the size is set, or the widget would keep the
            // picture's size. Centred at (960, 540), the 1920 by 1080 shade covers the whole
            // layout area, and being added first it draws beneath the controls.
            shade->setScale9Enabled(true);
            shade->ignoreContentAdaptWithSize(false);
            shade->setContentSize(Size(1920, 1080));
            shade->setPosition(Vec2(960, 540));
            shade->setVisible(false);
            addChild(shade);
        }
    }
    setSwallowTouches(true);
    const std::string name =
        configName.empty() ? CustomVirtualGameControllerManagement::currentName() : configName;
    const std::string text = CustomVirtualGameControllerManagement::getInstance()->getConfig(name);
    loadConfig(text, 1920, 1080);
    return true;
}

// Binding the listener to a node lets cocos2d-x drop it together with that node, so a handler
// capturing this does not outlive the controller when node is the controller or one of its
// children. The handler gets the raw user data and must cast it to the type its event carries.
void VirtualGameController::listenCustom(Node* node, const char* name, std::function<void(void*)> fn) {
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(name, [fn = std::move(fn)](EventCustom* event) { fn(event->getUserData()); }),
        node);
}

bool VirtualGameController::loadConfig(const std::string& text, int layoutWidth, int layoutHeight) {
    // The mutex is not recursive and removeAllControls takes it too, so no step of the build may
    // call that method.
    std::lock_guard<std::mutex> lock(buildLock);
    // The tip counts as a sign of a finished build because it exists even for a layout without a
    // single control.
    const bool built = tip || !editTools.empty() || !buttons.empty() || !sticks.empty() || !pads.empty() ||
                       !triggers.empty() || !images.empty() || !switches.empty();
    if (built || text.empty() || layoutWidth < 1 || layoutHeight < 1) return false;

    // The shade follows editing even when the layout then fails to build.
    listenCustom(this, kEventWaitingEdit, [this](void*) {
        if (mode == 1)
            if (Node* shade = getChildByTag(kShadeTag)) shade->setVisible(true);
    });
    listenCustom(this, kEventNormal, [this](void*) {
        if (mode == 1)
            if (Node* shade = getChildByTag(kShadeTag)) shade->setVisible(false);
    });

    auto layout = VirtualGameControllerLayout::read(text, VirtualGameControllerLayout::Reader::Controller,
                                                    static_cast<float>(layoutWidth),
                                                    static_cast<float>(layoutHeight));
    if (!layout) {
        LOG(WARNING) << "on-screen controller: the layout cannot be built";
        return false;
    }
    // Size and settings change only once the text has been read, so a refused layout leaves the
    // earlier values in place.
    width = layoutWidth;
    height = layoutHeight;

    ignoreContentAdaptWithSize(false);
    if (!layout->background.empty()) loadTexture(layout->background, TextureResType::LOCAL);
    setContentSize(layout->size);
    // Must precede buildControls: the builders take opacity, sensitivity and the modes of both
    // sticks from settings, not from the layout they are given.
    settings = layout->settings;

    tip = Text::create("", "", 20);
    tip->retain();
    tip->ignoreContentAdaptWithSize(false);
    tip->setContentSize(layout->tip.size);
    addChild(tip);
    tip->setPosition(layout->tip.position);

    // Added at z-order 1, the frame lies above the controls at 0 and below the tools at 2. It
    // starts invisible with its touch listener off, so it takes no touches during play.
    editFrame = FuncationalControl::create();
    editFrame->ignoreContentAdaptWithSize(false);
    editFrame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    editFrame->setVisible(false);
    editFrame->getTouchListener()->setEnabled(false);
    addChild(editFrame, 1);

    listenToSettings();
    buildTools(*layout);
    buildControls(*layout);
    addScreenTouchListeners();

    // The save writes what is on screen into the text as it was read.
    builtLayout = std::move(layout);
    // Registered last, when the layout and the widget table that a save needs are both filled in.
    listenCustom(this, kEventSave, [this](void*) { saveConfig(); });
    return true;
}

void VirtualGameController::buildTools(const VirtualGameControllerLayout& layout) {
    for (const Element& item : layout.tools) {
        auto* tool = GameControllerButton::create();
        tool->retain();
        tool->setName(item.name);
        tool->ignoreContentAdaptWithSize(false);
        tool->setContentSize(item.size);
        tool->setObject(GameControllerDef::toolObject(item.name));
        tool->loadTextures(item.picture("normal"), item.picture("press"), item.picture("disable"),
                           TextureResType::LOCAL);
        tool->setPosition(item.position);
        // 178 of 255 is about 70 percent opacity. The tools are built invisible and stay so until
        // editing shows them.
        tool->setOpacity(kToolOpacity);
        tool->setVisible(false);
        addChild(tool, 2);
        tool->setSwallowTouches(false);
        editTools.push_back(tool);
        listenToTool(tool);
    }
}

// Makes one widget per item by its type and then applies size, position and parent in one place.
// An item of an unknown type gets no widget and is skipped, but it stays in the layout and keeps
// its index.
void VirtualGameController::buildControls(const VirtualGameControllerLayout& layout) {
    for (size_t index = 0; index < layout.items.size(); ++index) {
        const Element& item = layout.items[index];
        Widget* control = nullptr;
        if (item.type == "button") {
            control = buildButton(item);
        } else if (item.type == "joystick") {
            control = buildStick(item);
        } else if (item.type == "dpad") {
            control = buildPad(item);
        } else if (item.type == "trigger") {
            auto* trigger = GameControllerTrigger::create();
            trigger->retain();
            trigger->setObject(GameControllerDef::triggerObject(item.name));
            trigger->setTextures(item.picture("normal"), item.picture("press"), item.picture("disable"));
            // Triggers and switches have no edit state to test, so their events go straight on to
            // the input.
            trigger->setCallback([this](GameControllerDef::OBJECT o, GameControllerDef::EVENT e, float v) {
                onTriggerEvent(o, e, v);
            });
            triggers.push_back(trigger);
            control = trigger;
        } else if (item.type == "image") {
            auto* image = GameControllerImage::create();
            image->retain();
            image->loadTexture(item.picture("normal"), TextureResType::LOCAL);
            images.push_back(image);
            control = image;
        } else if (item.type == "switch") {
            auto* toggle = GameControllerSwitch::create();
            toggle->retain();
            toggle->setObject(GameControllerDef::switchObject(item.name));
            toggle->loadTextures(item.picture("normal"), item.picture("press"), item.picture("disable"),
                                 TextureResType::LOCAL);
            toggle->setCallback([this](GameControllerDef::OBJECT o, GameControllerDef::EVENT e, float v) {
                onSwitchEvent(o, e, v);
            });
            switches.push_back(toggle);
            control = toggle;
        }
        if (!control) continue;
        control->ignoreContentAdaptWithSize(false);
        control->setContentSize(item.size);
        control->setPosition(item.position);
        addChild(control);
        // Only these three kinds can be edited, so only they are recorded for saving; other items
        // are written back as they were read. The layout index is stored because the two lists
        // differ in length: for image, button, joystick the table holds (1, button) and (2,
        // joystick).
        if (item.type == "button" || item.type == "joystick" || item.type == "dpad") {
            control->setSwallowTouches(false);
            controlOfItem.emplace_back(index, control);
        }
    }
}

GameControllerButton* VirtualGameController::buildButton(const Element& item) {
    auto* button = GameControllerButton::create();
    button->retain();
    button->setName(item.name);
    button->loadTextures(item.picture("normal"), item.picture("press"), item.picture("disable"),
                         TextureResType::LOCAL);
    // The opacity goes to the renderer of the normal picture alone, so the widget as a whole keeps
    // its own opacity.
    if (Node* inner = button->getRendererNormal()) inner->setOpacity(GameControllerDef::opacityByte(settings.opacityPercent));
    button->setObject(GameControllerDef::buttonObject(item.name));
    button->setMscale(item.mscale);
    // hiddenMap lets a hidden control be found by name when it is to be restored. It borrows the
    // pointer, while the reference belongs to the buttons list.
    if (item.hidden) {
        button->setState(GameControlWidgetState::STATE_HIDDEN);
        button->setVisible(false);
        hiddenMap[item.name] = button;
    }
    // The right stick's click stands alone only while the stick is a touch area.
    if (item.name == "rs") {
        button->setVisible(settings.isTouchMode);
        listenForStickModes(button);
    }
    button->setCallback([this, button](GameControllerDef::OBJECT object, GameControllerDef::EVENT event, float value) {
        if (button->getState() == GameControlWidgetState::STATE_NORMAL) {
            // A finger sliding on a held button sends MOVE, which is passed on as DOWN, so the
            // input sees the button as still pressed: DOWN, MOVE, UP arrives as DOWN, DOWN, UP.
            onControlEvent(object, event == GameControllerDef::MOVE ? GameControllerDef::DOWN : event, value);
            return;
        }
        // While editing, the × that puts the controller away reads as the
        // editor's own close, not as a key of the layout to move: it asks
        // to leave, as Escape does, and is never picked.
        if (object == GameControllerDef::CLOSE) {
            if (event == GameControllerDef::UP) confirmCancel();
            return;
        }
        // Touch handling changes the highlight, so a selected button is lit again on each event to
        // keep its pressed look.
        if (button->getState() == GameControlWidgetState::STATE_SELECTED) button->setHighlighted(true);
        // Only DOWN is queued, so the moves and the release of the same touch do not ask for a
        // selection again.
        if (event == GameControllerDef::DOWN) recordTouch(button);
    });
    buttons.push_back(button);
    const auto element = EditElement::make(button);
    listenForEdits(element);
    listenForRestores(element);
    return button;
}

GameControllerJoystick* VirtualGameController::buildStick(const Element& item) {
    auto* stick = GameControllerJoystick::create();
    stick->retain();
    stick->setName(item.name);
    // Converts percent to the 0 to 255 range: 80 percent gives 204.
    stick->setWidgetOpacity(settings.opacityPercent / 100.0f * 255.0f);
    const auto objects = GameControllerDef::joystickObjects(item.name);
    stick->setObjects(objects.x, objects.y, objects.thumb);
    stick->setTextures(item.picture("bg"), item.picture("effect"), item.picture("normal"), item.picture("press"),
                       item.picture("disable"));
    stick->setMscale(item.mscale);
    if (item.name == "l") {
        stick->setMovable(settings.isMovable ? 1 : 0);
        listenForStickModes(stick);
    } else if (item.name == "r") {
        stick->setTouchMode(settings.isTouchMode);
        // Inverts the mapping of the sensitivity event and halves it: a slider value of 60 is
        // stored as 1.6 and gives a speed of 30, while a stored 1.0 gives 0.
        stick->setSpeed((settings.sensitivity - 1.0f) * 50.0f);
        stick->setVisible(!settings.isTouchMode);
        listenForStickModes(stick);
    }
    // Comes after the mode settings on purpose of order: a right stick made visible above because
    // touch mode is off is still put out of sight here when the layout hides it.
    if (item.hidden) {
        stick->setState(GameControlWidgetState::STATE_HIDDEN);
        stick->setVisible(false);
        hiddenMap[item.name] = stick;
    }
    // Both axes arrive in one call. Outside normal play each such call queues the stick, so it can
    // stand in the queue several times in a frame; update copes with repeats.
    stick->setAxisCallback([this, stick](GameControllerDef::OBJECT o1, GameControllerDef::EVENT e1, float v1,
                                         GameControllerDef::OBJECT o2, GameControllerDef::EVENT e2, float v2) {
        if (stick->getState() == GameControlWidgetState::STATE_NORMAL)
            onStickEvent(o1, e1, v1, o2, e2, v2);
        else
            recordTouch(stick);
    });
    // Outside normal play the click is dropped without queueing anything; selection of a stick
    // comes from its axis callback.
    stick->setButtonCallback([this, stick](GameControllerDef::OBJECT o, GameControllerDef::EVENT e, float v) {
        if (stick->getState() == GameControlWidgetState::STATE_NORMAL) onControlEvent(o, e, v);
    });
    sticks.push_back(stick);
    const auto element = EditElement::make(stick);
    listenForEdits(element);
    listenForRestores(element);
    return stick;
}

GameControllerDpad* VirtualGameController::buildPad(const Element& item) {
    auto* pad = GameControllerDpad::create();
    pad->retain();
    pad->setName(item.name);
    pad->setWidgetOpacity(settings.opacityPercent / 100.0f * 255.0f);
    const auto objects = GameControllerDef::dpadObjects(item.name);
    pad->setObjects(objects.up, objects.down, objects.left, objects.right);
    pad->setTextures(item.picture("bg"), item.picture("normal"), item.picture("press"), item.picture("up_normal"),
                     item.picture("up_press"), item.picture("down_normal"), item.picture("down_press"),
                     item.picture("left_normal"), item.picture("left_press"), item.picture("right_normal"),
                     item.picture("right_press"));
    pad->setMscale(item.mscale);
    if (item.hidden) {
        pad->setState(GameControlWidgetState::STATE_HIDDEN);
        pad->setVisible(false);
        hiddenMap[item.name] = pad;
    }
    // As with the sticks, each event outside normal play queues the pad, releases included.
    pad->setCallback([this, pad](GameControllerDef::OBJECT o, GameControllerDef::EVENT e, float v) {
        if (pad->getState() == GameControlWidgetState::STATE_NORMAL)
            onControlEvent(o, e, v);
        else
            recordTouch(pad);
    });
    pads.push_back(pad);
    const auto element = EditElement::make(pad);
    listenForEdits(element);
    listenForRestores(element);
    return pad;
}

// Keeps settings in step with the editor's events, since saveConfig writes settings rather than
// asking the widgets for opacity or sensitivity. An event without a payload changes nothing.
void VirtualGameController::listenToSettings() {
    listenCustom(this, kEventOpacity, [this](void* payload) {
        if (payload) settings.opacityPercent = *static_cast<float*>(payload);
    });
    listenCustom(this, kEventDefault, [this](void*) {
        settings = VirtualGameControllerSettings(CustomVirtualGameControllerManagement::getDefaultConfigText());
    });
    listenCustom(this, kEventSensitivity, [this](void* payload) {
        // Maps the slider value to a factor: 0 becomes 1.0, 50 becomes 1.5 and 100 becomes 2.0.
        if (payload) settings.sensitivity = *static_cast<float*>(payload) / 100.0f + 1.0f;
    });
    // Retained because the handlers below and the destructor use the pointer independently of the
    // dispatcher's reference. It starts disabled, so keys are heard only between the waiting-edit
    // and normal events.
    keyboardListener = EventListenerKeyboard::create();
    keyboardListener->retain();
    keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event*) {
        onKeyReleased(static_cast<int>(key));
    };
    keyboardListener->setEnabled(false);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboardListener, this);
    listenCustom(this, kEventWaitingEdit, [this](void*) { keyboardListener->setEnabled(true); });
    listenCustom(this, kEventNormal, [this](void*) { keyboardListener->setEnabled(false); });
    // Empties only the lookup by name; the widgets and their states are left alone here.
    listenCustom(this, kEventDirty, [this](void*) { hiddenMap.clear(); });
    listenCustom(this, kEventWaitingEdit, [this](void*) { showFirstUseGuide(); });
    listenCustom(this, kEventGameScene, [this](void* payload) {
        auto* data = static_cast<ZervaEventData*>(payload);
        // The game scene sends other messages under the same event name, so the key decides
        // whether this one is a request for the settings.
        if (data && data->key == kGameSceneSettings) openSettingsDialog();
    });
}

// Returns the first match, looking through buttons, then sticks, then pads. Triggers, images and
// switches are not searched.
Widget* VirtualGameController::findControl(const std::string& name) const {
    for (auto* b : buttons)
        if (b->getName() == name) return b;
    for (auto* s : sticks)
        if (s->getName() == name) return s;
    for (auto* p : pads)
        if (p->getName() == name) return p;
    return nullptr;
}

void VirtualGameController::onEnter() {
    ImageView::onEnter();
    scheduleUpdate();
    // Touches and the sticks' states change by input, which ends a rest;
    // the update then follows them once.
    getScheduler()->setUpdateIdleTest(this, [this] { return touchedWhileEditing.empty() && sticksFollowed(); });
    if (mode == 0) ui_thread::dispatch(kEventWaitingEdit);
}

// The event named after the device goes out first because the base onExit pauses the listeners
// bound to this node and its children. The input is disconnected last.
void VirtualGameController::onExit() {
    getEventDispatcher()->dispatchCustomEvent(input.getDeviceName());
    ImageView::onExit();
    input.disconnect();
}

namespace {
// The left stick follows the finger anywhere while it is movable and in
// play, through the controller's own listener.
bool followsFinger(const GameControllerJoystick* stick) {
    return stick->getState() == GameControlWidgetState::STATE_NORMAL && stick->getMovable() == 1;
}
} // namespace

// Tests exactly what the loop in update sets: listener enabled and own touch off while following,
// the reverse otherwise. The two must change together, because a condition here that update does
// not establish would keep it from ever resting.
bool VirtualGameController::sticksFollowed() const {
    for (const GameControllerJoystick* stick : sticks) {
        if (stick->getName() != "l" || !movableListener) continue;
        const bool follows = followsFinger(stick);
        if (movableListener->isEnabled() != follows || stick->isOwnTouch() == follows) return false;
    }
    return true;
}

void VirtualGameController::update(float) {
    for (GameControllerJoystick* stick : sticks) {
        if (stick->getName() != "l" || !movableListener) continue;
        // Either the controller's listener or the stick itself takes the touches, never both, so
        // one finger does not drive the stick twice.
        const bool follows = followsFinger(stick);
        movableListener->setEnabled(follows);
        stick->setOwnTouch(!follows);
    }
    if (touchedWhileEditing.empty()) return;
    // The first control touched this frame becomes the edited one; touching
    // the edited one again ends nothing and selects nothing.
    std::vector<GameControlWidgetState*> touched;
    // Swapping empties the queue before any event goes out. A touch recorded by a handler then
    // waits for the next update instead of changing the vector in use, and the idle test can
    // succeed again.
    touched.swap(touchedWhileEditing);
    bool selectedTouched = false;
    for (GameControlWidgetState* state : touched)
        selectedTouched = selectedTouched || state->getState() == GameControlWidgetState::STATE_SELECTED;
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // With A, B, A queued and none selected, A is picked. With B, A queued and A already selected,
    // no edit event is sent and A stays picked; the event below goes out in both cases.
    if (!selectedTouched) dispatcher->dispatchCustomEvent(kEventEdit, touched.front());
    dispatcher->dispatchCustomEvent(kEventVisibleNormal);
}

// Does not look at the edit state itself; the callbacks of buttons, sticks and pads test it before
// calling. In normal play CLOSE passes through here too, to the input that holds the close
// callback.
void VirtualGameController::onControlEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event,
                                           float value) {
    input.onControlEvent(object, event, value);
}

void VirtualGameController::onStickEvent(GameControllerDef::OBJECT object1, GameControllerDef::EVENT event1,
                                         float value1, GameControllerDef::OBJECT object2,
                                         GameControllerDef::EVENT event2, float value2) {
    input.onStickEvent(object1, event1, value1, object2, event2, value2);
}

void VirtualGameController::onSwitchEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event,
                                          float value) {
    input.onSwitchEvent(object, event, value);
}

void VirtualGameController::onTriggerEvent(GameControllerDef::OBJECT object, GameControllerDef::EVENT event,
                                           float value) {
    input.onTriggerEvent(object, event, value);
}

// Starts from a copy of the items as built and overwrites only what editing can change, so each
// save begins from the same base and items without an editable widget keep their values.
void VirtualGameController::saveConfig() {
    if (!builtLayout) return;
    std::vector<Element> controls = builtLayout->items;
    // Stays empty when the layout has no editable stick named l; the writer then gets no mode and
    // no action is reported.
    std::optional<bool> leftMovable;
    for (const auto& [index, widget] : controlOfItem) {
        Element& item = controls[index];
        item.position = widget->getPosition();
        item.size = widget->getContentSize();
        // The state class is a separate base of the widgets, not derived from Widget, so reaching
        // it takes a dynamic cast. A widget without it counts as not hidden.
        auto* state = dynamic_cast<GameControlWidgetState*>(widget);
        item.hidden = state && state->getState() == GameControlWidgetState::STATE_HIDDEN;
        if (auto* b = dynamic_cast<GameControllerButton*>(widget)) item.mscale = b->getMscale();
        if (auto* p = dynamic_cast<GameControllerDpad*>(widget)) item.mscale = p->getMscale();
        if (auto* s = dynamic_cast<GameControllerJoystick*>(widget)) {
            item.mscale = s->getMscale();
            if (item.name == "l") leftMovable = s->getMovable() == 1;
        }
    }
    const std::string text = builtLayout->write(controls, settings, leftMovable);
    // The left stick's mode at each save, for the statistics.
    if (leftMovable) Utils::reportAction(kLeftStickModeAction, *leftMovable ? "Move" : "FIXED");
    auto* store = CustomVirtualGameControllerManagement::getInstance();
    // Taken by reference: the assignments below change the store's own list, which is what the
    // upload then works from.
    auto& configs = store->getConfigList();
    auto current = store->getCurrentConfig();
    if (current != configs.end()) {
        current->second = text;
    } else if (!configs.empty()) {
        // The current name is none of the store's: the layout was read from
        // the store's first record, so the edit goes back there.
        configs.front().second = text;
    } else {
        // An empty store: the edited layout becomes the user's first.
        configs.emplace_back(CustomVirtualGameControllerManagement::kDefaultName, text);
        // Without the name, the next save would not find the new record as the current one. The
        // iterator taken earlier may be invalid after the insertion and is not used again.
        CustomVirtualGameControllerManagement::setCurrentName(CustomVirtualGameControllerManagement::kDefaultName);
    }
    store->saveToServer();
}

// The borrowed pointers are cleared first, so neither the map nor the touch queue refers to a
// released widget. A repeated call finds empty lists and does nothing more.
void VirtualGameController::removeAllControls() {
    std::lock_guard<std::mutex> lock(buildLock);
    hiddenMap.clear();
    touchedWhileEditing.clear();
    releaseAll(editTools);
    releaseAll(buttons);
    releaseAll(sticks);
    releaseAll(pads);
    releaseAll(triggers);
    releaseAll(images);
    releaseAll(switches);
    if (tip) {
        tip->removeFromParent();
        tip->release();
        // Nulled so that the destructor, running after an explicit call, does not release the tip
        // a second time.
        tip = nullptr;
    }
}

} // namespace ui
} // namespace cocos2d
