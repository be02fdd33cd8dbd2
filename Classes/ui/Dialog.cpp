#include "ui/Dialog.h"

#include <glog/logging.h>

#include <cstdarg>
#include <exception>
#include <memory>
#include <new>

#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "base/CCConsole.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "renderer/CCGLRenderer.h"
#include "renderer/CCImage.h"
#include "core/UiThread.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/GamepadKeyList.h"
#include "ui/SpriteBlur.h"

using cocos2d::Director;
using cocos2d::Event;
using cocos2d::Node;

namespace {

constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
const char* const kDefaultShadePicture = "image/homepage_background.jpg";
constexpr const char* kSettleKey = "Dialog::settle";

cocos2d::ui::ImageView* fullScreenPicture(const std::string& name, cocos2d::ui::Widget::TextureResType type) {
    auto* picture = cocos2d::ui::ImageView::create(name, type);
    if (!picture) {
        return nullptr;
    }
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
    picture->setPosition(cocos2d::Vec2(kScreenWidth / 2, kScreenHeight / 2));
    return picture;
}

void refocus() { FocusManager::setFocus(FocusManager::getFocusedWidget()); }

// The blurred capture lies under the shade picture in the type 1 holder.
constexpr int kCaptureOrder = 0;
constexpr int kShadeOrder = 1;

// Puts a blurred picture of the running scene (taken before the dialog joins
// it) under the shade. Headless a capture would only hold the clear colour,
// so none is made.
void addBlurredCapture(cocos2d::ui::Layout* holder) {
    Node* scene = Director::getInstance()->getRunningScene();
    if (!scene || !cocos2d::GLRenderer::current()) {
        return;
    }
    // The capture may answer after the dialog has gone; the holder stays
    // alive until the answer has been handled.
    holder->retain();
    std::shared_ptr<cocos2d::ui::Layout> kept(holder, [](cocos2d::ui::Layout* layout) { layout->release(); });
    NodeUtils::captureNode(scene, false, [kept](cocos2d::Image* image) {
        if (!image || !image->getData() || image->getWidth() < 1 || image->getHeight() < 1) {
            return;
        }
        auto* blur = SpriteBlur::create();
        if (!blur) {
            return;
        }
        blur->setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
        blur->setPosition(cocos2d::Vec2(kScreenWidth / 2, kScreenHeight / 2));
        blur->setImage(image);
        kept->addChild(blur, kCaptureOrder);
    });
}

} // namespace

Dialog* Dialog::create(Node* parent) {
    return createNode<Dialog>(parent);
}

Dialog::Dialog(Node* parentNode) : parent(parentNode ? parentNode : Director::getInstance()->getRunningScene()) {}

Dialog::~Dialog() {
    if (keyboardListener) keyboardListener->release();
    if (controllerListener) controllerListener->release();
    if (dismissAction) dismissAction->release();
}

bool Dialog::init() {
    if (!Layer::init()) {
        return false;
    }
    shadeLayer = cocos2d::ui::Layout::create();
    shadeLayer->ignoreContentAdaptWithSize(false);
    shadeLayer->setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
    shadeLayer->setPosition(cocos2d::Vec2::ZERO);
    addChild(shadeLayer);

    listenForTouches();
    listenForKeys();
    listenForPads();
    swallowMouse();
    return true;
}

// A touch that begins and ends outside the content closes the dialog; every
// touch is kept from the page below while the dialog takes input.
void Dialog::listenForTouches() {
    auto* touch = cocos2d::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](cocos2d::Touch* t, Event*) {
        if (!takesInput()) {
            return false; // not claimed: the touch goes on to the page below
        }
        const cocos2d::Vec2 at = convertToNodeSpace(t->getLocation());
        touchBeganOutside = !content || !content->getBoundingBox().containsPoint(at);
        return true;
    };
    touch->onTouchEnded = [this](cocos2d::Touch* t, Event*) {
        const cocos2d::Vec2 at = convertToNodeSpace(t->getLocation());
        if (touchBeganOutside && dismissOnTouchOutside &&
            (!content || !content->getBoundingBox().containsPoint(at))) {
            touchBeganOutside = false;
            dismiss();
        } else {
            touchBeganOutside = false;
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

// Keys go to the dialog's own listener, then stop here unless they are tagged
// for the default handler; escape closes.
void Dialog::listenForKeys() {
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        if (!takesInput()) {
            return;
        }
        const bool ownKeyboard = event->hasTag(ZERVAKEYBOARD_DEFAULTNAME);
        if (!ownKeyboard && !notePress(static_cast<int>(key), event->hasTag(FOCUSMANAGER_REPEAT_NAME))) {
            event->stopPropagation();
            return;
        }
        if (keyboardListener && keyboardListener->onKeyPressed) {
            keyboardListener->onKeyPressed(key, event);
        }
        if (!event->isStopped() && !event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
            event->stopPropagation();
        }
    };
    keyboard->onKeyReleased = [this](cocos2d::EventKeyboard::KeyCode key, Event* event) {
        if (!takesInput()) {
            return;
        }
        if (!event->hasTag(ZERVAKEYBOARD_DEFAULTNAME) &&
            !heardRelease(static_cast<int>(key), event->hasTag(FOCUSMANAGER_REPEAT_NAME))) {
            event->stopPropagation();
            return;
        }
        // The dismissal may drop the last reference while this still runs.
        retain();
        if (keyboardListener && keyboardListener->onKeyReleased) {
            keyboardListener->onKeyReleased(key, event);
        }
        if (!event->isStopped()) {
            if (dismissOnBack && key == cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE) {
                goBack();
            }
            if (!event->hasTag(ZERVAKEYBOARD_DEFAULTNAME)) {
                event->stopPropagation();
            }
        }
        release();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, this);
}

// Gamepad keys go to the dialog's own listener and stop here; the back-key
// chord closes.
void Dialog::listenForPads() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    using ControllerListener = cocos2d::EventListenerController;
    auto* controller = ControllerListener::create();
    // Connections are no input: a hidden dialog still hears of them.
    controller->onConnected = [this](cocos2d::Controller* c, Event* event) {
        if (controllerListener && controllerListener->onConnected) controllerListener->onConnected(c, event);
    };
    controller->onDisconnected = [this](cocos2d::Controller* c, Event* event) {
        if (controllerListener && controllerListener->onDisconnected) controllerListener->onDisconnected(c, event);
    };
    controller->onKeyDown = [this](cocos2d::Controller* c, int key, Event* event) {
        if (!takesInput()) return;
        if (!notePress(key, event->hasTag(FOCUSMANAGER_REPEAT_NAME))) {
            event->stopPropagation();
            return;
        }
        heldKeys.insert(key);
        if (controllerListener && controllerListener->onKeyDown) controllerListener->onKeyDown(c, key, event);
        if (!event->isStopped()) event->stopPropagation();
    };
    controller->onKeyUp = [this](cocos2d::Controller* c, int key, Event* event) {
        if (!takesInput()) {
            heldKeys.erase(key);
            return;
        }
        if (!heardRelease(key, event->hasTag(FOCUSMANAGER_REPEAT_NAME))) {
            heldKeys.erase(key);
            event->stopPropagation();
            return;
        }
        retain();
        onBackKeyReleased(key);
        if (controllerListener && controllerListener->onKeyUp) controllerListener->onKeyUp(c, key, event);
        if (!event->isStopped()) event->stopPropagation();
        release();
    };
    controller->onKeyRepeat = [this](cocos2d::Controller* c, int key, Event* event) {
        if (!takesInput()) return;
        if (isSettling()) {
            event->stopPropagation();
            return;
        }
        if (controllerListener && controllerListener->onKeyRepeat) controllerListener->onKeyRepeat(c, key, event);
        if (!event->isStopped()) event->stopPropagation();
    };
    controller->onAxisEvent = [this](cocos2d::Controller* c, int key, Event* event) {
        if (!takesInput()) return;
        if (isSettling()) {
            event->stopPropagation();
            return;
        }
        if (controllerListener && controllerListener->onAxisEvent) controllerListener->onAxisEvent(c, key, event);
        if (!event->isStopped()) event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(controller, this);
    // Another dialog over this one takes the keys over: a key held when it
    // opened is released under it, where this one never hears it.
    dispatcher->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kEnterEvent, [this](cocos2d::EventCustom*) { heldKeys.clear(); }),
        this);
}

void Dialog::swallowMouse() {
    auto* mouse = cocos2d::EventListenerMouse::create();
    const auto swallow = [this](cocos2d::EventMouse* event) {
        if (takesInput()) event->stopPropagation();
    };
    mouse->onMouseDown = swallow;
    mouse->onMouseUp = swallow;
    mouse->onMouseScroll = swallow;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, this);
}

bool Dialog::takesInput() { return FocusManager::isVisibleInTree(this); }

void Dialog::guardButton(cocos2d::ui::Button* button) {
    if (!button) return;
    guarded = true;
    // Keys down on the page before this one were meant for it.
    settledPresses.clear();
    FocusManager* focus = FocusManager::getInstance();
    focus->takeOnlyOwnPresses(button);
    // A touch meets the panel below until the page has settled, and a key
    // or pad press begun meanwhile was the player's hand still going, not
    // his answer to what he has not yet read.
    button->setTouchEnabled(false);
    focus->setSettling(button, true);
    settling.emplace_back(button);
    unschedule(kSettleKey);
    scheduleOnce(
        [this](float) {
            FocusManager* settledFocus = FocusManager::getInstance();
            for (const auto& settled : settling) {
                settled->setTouchEnabled(true);
                settledFocus->setSettling(settled.get(), false);
            }
            settling.clear();
        },
        kSettleSeconds, kSettleKey);
}

bool Dialog::notePress(int key, bool repeat) {
    if (!guarded) return true;
    if (repeat) return settledPresses.count(key) > 0;
    // Not yet on the stage, or not yet read: the player's hand was still on
    // what stood there before.
    if (isSettling() || !isRunning()) return false;
    settledPresses.insert(key);
    return true;
}

bool Dialog::takesRelease(int key) const { return !guarded || settledPresses.count(key) > 0; }

bool Dialog::heardRelease(int key, bool repeat) {
    const bool taken = takesRelease(key);
    // A repeat's release leaves the key down.
    if (!repeat) settledPresses.erase(key);
    return taken;
}

void Dialog::setKeepingAnswer(cocos2d::ui::Button* answer) {
    keepingAnswer = cocos2d::RefPtr<cocos2d::ui::Button>(answer);
}

cocos2d::ui::Button* Dialog::getKeepingAnswer() const {
    cocos2d::ui::Button* answer = keepingAnswer.get();
    return NodeUtils::isDescendant(this, answer) ? answer : nullptr;
}

void Dialog::goBack() {
    cocos2d::ui::Widget* keep = getKeepingAnswer();
    if (!keep || !keep->isEnabled() || !keep->getClickEventListener()) {
        dismiss();
        return;
    }
    // Copied: the answer may close the dialog that owns it.
    cocos2d::ui::Widget::ccWidgetClickCallback answer = keep->getClickEventListener();
    answer(keep);
}

void Dialog::onBackKeyReleased(int key) {
    std::set<int> held = heldKeys;
    held.insert(key);
    heldKeys.erase(key);
    if (!dismissOnBack || backKeys.empty() || held != backKeys) {
        return;
    }
    // Closed after this dispatch has finished, so the listeners still to be
    // asked for this event are not asked on a removed dialog.
    ui_thread::post([self = cocos2d::RefPtr<Dialog>(this)] {
        // Answered by then (a press of another button came first): its
        // keeping answer is not given as well.
        if (self->getParent()) {
            self->goBack();
        } else {
            self->dismiss();
        }
    });
}

void Dialog::setBackKeys(int first, ...) {
    va_list args;
    va_start(args, first);
    backKeys = GamepadKeyList::read(first, args);
    va_end(args);
}

void Dialog::setBackKeys(std::initializer_list<int> keys) {
    if (keys.size() > 0) {
        backKeys = GamepadKeyList::read(keys);
    }
}

void Dialog::setDismissAction(cocos2d::Action* action) {
    if (action) action->retain();
    if (dismissAction) dismissAction->release();
    dismissAction = action;
}

void Dialog::setKeyboardListener(cocos2d::EventListenerKeyboard* listener) {
    if (listener) listener->retain();
    if (keyboardListener) keyboardListener->release();
    keyboardListener = listener;
}

void Dialog::setControllerListener(cocos2d::EventListenerController* listener) {
    if (listener) listener->retain();
    if (controllerListener) controllerListener->release();
    controllerListener = listener;
}

void Dialog::setContent(Node* node) { setContent(node, cocos2d::Size(kScreenWidth, kScreenHeight)); }

void Dialog::setContent(Node* node, const cocos2d::Size& area) {
    if (content) {
        content->removeFromParentAndCleanup(true);
    }
    content = node;
    if (node) {
        node->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
        node->setPosition(cocos2d::Vec2(area.width / 2, area.height / 2));
        addChild(node);
    }
}

void Dialog::show() { show(nullptr); }

void Dialog::show(cocos2d::Action* entryAction) {
    if (getParent() || !parent) {
        return;
    }
    showing = true;
    if (showCallback) {
        showCallback(this);
    }
    if (content && entryAction) {
        content->runAction(entryAction);
    }
    buildShade();
    parent->addChild(this);
}

void Dialog::buildShade() {
    using Type = cocos2d::ui::Widget::TextureResType;
    switch (shadeType) {
    case kShadeBlur: {
        auto* holder = cocos2d::ui::Layout::create();
        holder->ignoreContentAdaptWithSize(false);
        holder->setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
        holder->setPosition(cocos2d::Vec2::ZERO);
        shadeLayer->addChild(holder);
        // The shade goes up at once: without a renderer nothing is captured
        // and it alone keeps the page below readable as "inactive".
        if (auto* shade = fullScreenPicture("general_shade.png", Type::PLIST)) {
            holder->addChild(shade, kShadeOrder);
        }
        addBlurredCapture(holder);
        break;
    }
    case kShadePicture:
        if (auto* shade = fullScreenPicture("general_shade.png", Type::PLIST)) {
            shade->setScale9Enabled(true);
            shade->setContentSize(cocos2d::Size(kScreenWidth, kScreenHeight));
            shadeLayer->addChild(shade);
        }
        break;
    case kShadeBackground:
        if (shadePicture.empty()) {
            shadePicture = kDefaultShadePicture;
        }
        if (auto* picture = fullScreenPicture(shadePicture, Type::LOCAL)) {
            shadeLayer->addChild(picture);
        }
        break;
    default:
        break;
    }
}

void Dialog::dismiss() {
    showing = false;
    auto* finite = dynamic_cast<cocos2d::FiniteTimeAction*>(dismissAction);
    if (finite && content) {
        retain();
        content->runAction(cocos2d::Sequence::createWithTwoActions(finite, cocos2d::CallFunc::create([this] {
            setDismissAction(nullptr);
            // The animation is ending on its own; stopping it from inside
            // its last step would pull the running action from under it.
            removeNow(false);
            release();
        })));
        return;
    }
    removeNow(true);
}

void Dialog::removeNow(bool stopContentActions) {
    retain();
    try {
        if (content && stopContentActions) {
            content->stopAllActions();
        }
        if (dismissCallback && !dismissCallback(this)) {
            release();
            return;
        }
        // A dialog whose page has left the stage (a request finishing after
        // the user moved on) leaves the focus of the page now shown alone:
        // taking it again would cancel a press on it.
        const bool onStage = isRunning();
        if (getParent()) {
            removeFromParentAndCleanup(true);
        }
        if (onStage) refocus();
    } catch (const std::exception&) {
        CCLOG("Dialog Dismiss Exception.......");
        if (getParent()) {
            removeFromParentAndCleanup(true);
        }
    }
    release();
}

void Dialog::onEnter() {
    Layer::onEnter();
    // As pages are: a reader of the log (and the journeys) sees what stood
    // over the page a key or click met.
    LOG(INFO) << "Dialog onEnter[" << NodeUtils::className(this) << "]";
    // Keys held before it opened belong to what lay below.
    heldKeys.clear();
    settledPresses.clear();
    refocus();
    bool visible = true;
    ui_thread::dispatch("GAMESCENE_STANDARD_MENU_VISIBLE", &visible);
    ui_thread::dispatch(kEnterEvent, this);
    ui_thread::dispatch("WEBVIEW_EXIT_BECAUSE_DIALOG", nullptr);
}

void Dialog::onExit() {
    LOG(INFO) << "Dialog onExit[" << NodeUtils::className(this) << "]";
    ui_thread::dispatch("DIALOG_EXIT_EVENT", this);
    bool visible = false;
    ui_thread::dispatch("GAMESCENE_STANDARD_MENU_VISIBLE", &visible);
    Layer::onExit();
}
