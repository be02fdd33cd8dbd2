// The two stick modes: the left stick that comes under the finger anywhere
// in the left part of the screen, and the right stick that free screen
// areas drive in touch mode, with the button "rs" standing for its click.
#include "core/UiThread.h"
#include "vgc/VirtualGameController.h"
#include "vgc/VirtualGameControllerElement.h"

#include "vgc/CustomVirtualGameControllerManagement.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCTouch.h"
#include "ui/UIScale9Sprite.h"

namespace cocos2d {
namespace ui {

namespace {

constexpr float kScreenHeight = 1080.0f;
const Vec2 kScreenCentre(960, 540);

void send(const char* name, void* payload) {
    ui_thread::dispatch(name, payload);
}

// A finger that has lifted, as the joystick expects it.
void sendRelease(int id, const char* first, const char* second = nullptr) {
    // The touch lives on this stack frame, so its address is good only until the sends return; a
    // listener must not keep it.
    Touch released;
    released.setTouchInfo(id, -1, -1);
    // The engine's touch keeps view coordinates; the joystick reads (-1, -1)
    // in the view as a lifted finger.
    send(first, &released);
    if (second) send(second, &released);
}

} // namespace

// Boxes are in the controls' parent space and the point is not converted, so both must share one
// coordinate system. Visibility is not looked at: an invisible control still counts as hit. Sticks
// count by name and flag, which lets each caller leave out the stick it drives itself.
bool VirtualGameController::hitsControl(const Vec2& point, bool includeRightStick, bool includeLeftStick) const {
    for (const GameControllerButton* button : buttons)
        if (button->getBoundingBox().containsPoint(point)) return true;
    for (const GameControllerDpad* pad : pads)
        if (pad->getBoundingBox().containsPoint(point)) return true;
    for (const GameControllerJoystick* stick : sticks) {
        const bool counts = (stick->getName() == "r" && includeRightStick) || (stick->getName() == "l" && includeLeftStick);
        if (counts && stick->getBoundingBox().containsPoint(point)) return true;
    }
    return false;
}

void VirtualGameController::listenForStickModes(Widget* control) {
    // The payload is two ints, the right stick's mode and then the left's; a negative one leaves
    // that side as it is. Each control reacts by its own name, so {1, 0} shows "rs", puts "r" in
    // touch mode and out of sight, and fixes "l" in place.
    listenCustom(control, kEventJoystickMode, [this, control](void* payload) {
        if (!payload) return;
        const int* modes = static_cast<const int*>(payload);
        const int right = modes[0];
        const int left = modes[1];
        auto* state = dynamic_cast<GameControlWidgetState*>(control);
        // A control that is no GameControlWidgetState gives a null state and so counts as not
        // hidden; the uses of state below are all behind this flag.
        const bool hidden = state && state->getState() == GameControlWidgetState::STATE_HIDDEN;
        const std::string& name = control->getName();
        if (name == "rs") {
            if (right < 0) return;
            settings.isTouchMode = right == 1;
            control->setVisible(right == 1);
            // The button is invisible now, but its hidden state is cleared all the same, so the
            // next switch to touch mode shows it at the centre.
            if (right == 0 && hidden) {
                state->setState(GameControlWidgetState::STATE_NORMAL);
                control->setPosition(kScreenCentre);
                hiddenMap.erase(name);
            }
        } else if (name == "r") {
            if (right < 0) return;
            auto* stick = static_cast<GameControllerJoystick*>(control);
            settings.isTouchMode = right == 1;
            stick->setTouchMode(right == 1);
            if (right != 0) {
                // A hidden right stick waits at the centre, so that it shows up
                // there when touch mode goes off.
                if (hidden) {
                    control->setPosition(kScreenCentre);
                    state->setState(GameControlWidgetState::STATE_NORMAL);
                }
                control->setVisible(false);
                // Touch mode hides the stick by visibility alone, so it must not stay listed among
                // the hidden controls.
                hiddenMap.erase(name);
            } else {
                control->setVisible(true);
            }
        } else if (name == "l") {
            if (left < 0) return;
            auto* stick = static_cast<GameControllerJoystick*>(control);
            stick->setMovable(left != 0 ? 1 : 0);
            settings.isMovable = left == 1;
            // A hidden left stick comes back only when it is made movable; choosing the fixed mode
            // leaves it hidden.
            if (left == 0 || !hidden) return;
            restoreLeftStickFromDefault(stick);
        }
    });
}

// Brings the hidden left stick back with the place, size and scale it has in the default layout,
// read for this controller's width and height. The stick leaves hiddenMap only once an entry has
// been applied.
void VirtualGameController::restoreLeftStickFromDefault(GameControllerJoystick* stick) {
    // An entry with a key missing or of the wrong kind is passed over.
    const auto layout = VirtualGameControllerLayout::read(CustomVirtualGameControllerManagement::getDefaultConfigText(),
                                                          VirtualGameControllerLayout::Reader::Preview, width, height);
    if (!layout) return;
    const auto entries = layout->itemsNamed("joystick", "l");
    // Without an entry to come back from, the stick stays hidden and listed.
    if (entries.empty()) return;
    // With several "l" entries each one overwrites the one before, so the last decides.
    for (const VirtualGameControllerLayout::Element* item : entries) {
        stick->setMovable(1);
        stick->setState(GameControlWidgetState::STATE_EDITING);
        // The first button stands for the opacity of the whole controller; without a button the
        // stick is drawn opaque.
        const Node* firstNormal = buttons.empty() ? nullptr : buttons.front()->getRendererNormal();
        stick->setWidgetOpacity(firstNormal ? firstNormal->getOpacity() : 255.0f);
        stick->setMscale(item->mscale);
        stick->setVisible(true);
        stick->showEffect(false);
        stick->setPosition(item->position);
        stick->setContentSize(item->size);
    }
    hiddenMap.erase("l");
}

void VirtualGameController::addScreenTouchListeners() {
    // Both the begin and the end handler hold this pointer, so the position saved at touch-down is
    // still there when the finger lifts, after this function has returned.
    auto home = std::make_shared<Vec2>(Vec2::ZERO);
    auto* dispatcher = Director::getInstance()->getEventDispatcher();

    movableListener = EventListenerTouchOneByOne::create();
    // The extra reference keeps the member usable even after the dispatcher lets go of the
    // listener.
    movableListener->retain();
    movableListener->setSwallowTouches(false);
    movableListener->onTouchBegan = [this, home](Touch* touch, Event*) {
        Vec2 at = touch->getStartLocation();
        // The left stick is left out of the test, so a touch right on it starts a drag too.
        // Returning false means this listener gets no move or end for that finger.
        if (at.x >= GameControllerJoystick::kLeftStickLimit || hitsControl(at, true, false)) return false;
        for (GameControllerJoystick* stick : sticks) {
            if (stick->getName() != "l") continue;
            // The whole stick stays inside its area, its edge on the screen's edge.
            const Size size = stick->getContentSize();
            // For a stick 300 wide and high, a touch at x 100 gives a centre at 150, and one at y
            // 1000 gives 930, which is 1080 less 150.
            if (at.x - size.width / 2 < 0) at.x = size.width / 2;
            if (at.x + size.width / 2 > GameControllerJoystick::kLeftStickLimit)
                at.x = GameControllerJoystick::kLeftStickLimit - size.width / 2;
            if (at.y - size.height / 2 < 0) at.y = size.height / 2;
            if (at.y + size.height / 2 > kScreenHeight) at.y = kScreenHeight - size.height / 2;
            *home = stick->getPosition();
            // The old position has to be saved before this move, or the stick would return to the
            // finger's place instead of its own.
            stick->setPosition(at);
            send(GameControllerDef::kEventLeftMovableBegin, touch);
            send(GameControllerDef::kEventLeftMovablePosition, touch);
        }
        return true;
    };
    movableListener->onTouchMoved = [](Touch* touch, Event*) {
        send(GameControllerDef::kEventLeftMovablePosition, touch);
    };
    movableListener->onTouchEnded = [this, home](Touch*, Event*) {
        const Node* firstNormal = buttons.empty() ? nullptr : buttons.front()->getRendererNormal();
        for (GameControllerJoystick* stick : sticks) {
            if (stick->getName() != "l") continue;
            stick->setPosition(*home);
            if (firstNormal) stick->setOpacity(firstNormal->getOpacity());
        }
        // The release carries a fixed id, not that of the finger, so the receiver must know it by
        // that id.
        sendRelease(kMovableReleaseId, GameControllerDef::kEventLeftMovablePosition);
    };
    // Until something enables it, this listener gets no touches; a fixed left stick depends on
    // that, since the handlers do not check the mode.
    movableListener->setEnabled(false);
    dispatcher->addEventListenerWithSceneGraphPriority(movableListener, this);

    auto* touchMode = EventListenerTouchOneByOne::create();
    touchMode->setSwallowTouches(false);
    touchMode->onTouchBegan = [this](Touch* touch, Event*) {
        // The right stick is left out because touch mode only makes it invisible: its box would
        // otherwise block part of the free area. These handlers do not read settings.isTouchMode,
        // so the events go out in either mode.
        if (hitsControl(touch->getStartLocation(), false, true)) return false;
        send(GameControllerDef::kEventTouchModeMoveBegin, touch);
        return true;
    };
    touchMode->onTouchMoved = [this](Touch* touch, Event*) {
        // The start point decides, not the current one, so a finger that slides onto a button goes
        // on driving the stick. Controls may have moved since touch-down, so the answer can differ
        // from the one in onTouchBegan.
        if (!hitsControl(touch->getStartLocation(), false, true)) send(GameControllerDef::kEventTouchModeMove, touch);
    };
    touchMode->onTouchEnded = [this](Touch* touch, Event*) {
        // Both events get the release, since both were fed by this finger.
        if (!hitsControl(touch->getStartLocation(), false, true))
            sendRelease(kTouchModeReleaseId, GameControllerDef::kEventTouchModeMoveBegin,
                        GameControllerDef::kEventTouchModeMove);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touchMode, this);
}

} // namespace ui
} // namespace cocos2d
