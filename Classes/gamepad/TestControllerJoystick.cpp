/*
 * Shows a stick as a base button with a thumb sprite on top and, after a click on the base, walks
 * the user through assigning it. Thumb positions are mostly given as fractions of the widget's
 * size through placeThumb. openConfigDialog builds a smaller copy of the stick and a listener with
 * two parts: axis events drive the first four steps, and a key release completes the fifth. Both
 * parts share one StickSteps and ignore controllers other than selectedController.
 */
#include "gamepad/TestControllerJoystick.h"

#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "core/CreateNode.h"
#include "ui/UIButton.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <set>

using cocos2d::Controller;

namespace {
constexpr float kAxisFull = 32767;
constexpr float kThumbTravel = 0.75f;
constexpr float kCopyScale = 0.85f;
// Steps 0 to 3 wait for an axis; at this value the dialog waits for the press.
constexpr int kPressStep = 4;
using KeyConfig::isStick;
using KeyConfig::isTrigger;

// One dialog's walk through its five steps.
struct StickSteps {
    int step = 0;
    std::set<int> active; // the one axis past its threshold now, if any
    // True once the current movement has been used for a step; cleared when the tracked axis is
    // back at rest.
    bool handled = false;
};
} // namespace

TestControllerJoystick* TestControllerJoystick::create(const std::string& background, const std::string& effect,
                                                       const std::string& thumb) {
    return createNode<TestControllerJoystick>(background, effect, thumb);
}

TestControllerJoystick::~TestControllerJoystick() = default;

bool TestControllerJoystick::init() {
    if (!Layout::init()) {
        return false;
    }
    baseButton = cocos2d::ui::Button::create(backgroundPicture, effectPicture, "", TextureResType::LOCAL);
    baseButton->setAnchorPoint(cocos2d::Vec2::ZERO);
    baseButton->setPosition(cocos2d::Vec2::ZERO);
    baseButton->ignoreContentAdaptWithSize(false);
    baseButton->setFocusEnabled(false);
    addChild(baseButton);
    Layout::setContentSize(baseButton->getContentSize());
    thumb = cocos2d::Sprite::create(thumbPicture);
    if (!thumb) thumb = cocos2d::Sprite::create();
    thumb->setAnchorPoint(cocos2d::Vec2(0.5f, 0.5f));
    const cocos2d::Size base = baseButton->getContentSize();
    thumb->setPosition(base.width / 2, base.height / 2);
    addChild(thumb);

    KeyConfig::listenAsTestWidget(this, &selectedController, &configDialog, {baseButton});
    baseButton->addClickEventListener([this](cocos2d::Ref*) { openConfigDialog(); });
    return true;
}

void TestControllerJoystick::onExit() {
    configDialog.close();
    Layout::onExit();
}

void TestControllerJoystick::setContentSize(const cocos2d::Size& size) {
    // Layout::init already sets a size, before baseButton exists.
    if (baseButton) {
        const cocos2d::Size before = baseButton->getContentSize();
        if (thumb && before.width > 0 && before.height > 0) {
            thumb->setScale(0.8f * size.width / before.width, 0.8f * size.height / before.height);
            thumb->setPosition(size.width / 2, size.height / 2);
        }
        baseButton->setContentSize(size);
    }
    Layout::setContentSize(size);
}

void TestControllerJoystick::highlight() { baseButton->setHighlighted(true); }
void TestControllerJoystick::unhighlight() { baseButton->setHighlighted(false); }

void TestControllerJoystick::placeThumb(float fx, float fy) {
    const cocos2d::Size size = getContentSize();
    thumb->setPosition(size.width * fx, size.height * fy);
}

// A raw 0 gives the fraction 0.5; 32767 gives 0.5 * 1.75 = 0.875 and -32767 gives 0.125, the same
// spots as the 7/8 and 1/8 of thumbToRight and thumbToLeft.
void TestControllerJoystick::setThumbPosition(float x, float y) {
    placeThumb(0.5f * (1 + kThumbTravel * x / kAxisFull), 0.5f * (1 + kThumbTravel * y / kAxisFull));
}

void TestControllerJoystick::thumbToCenter() { placeThumb(0.5f, 0.5f); }
void TestControllerJoystick::thumbToUp() { placeThumb(0.5f, 7.0f / 8); }
void TestControllerJoystick::thumbToDown() { placeThumb(0.5f, 1.0f / 8); }
void TestControllerJoystick::thumbToLeft() { placeThumb(1.0f / 8, 0.5f); }
void TestControllerJoystick::thumbToRight() { placeThumb(7.0f / 8, 0.5f); }

void TestControllerJoystick::openConfigDialog() {
    auto* copy = cocos2d::ui::Button::create(backgroundPicture, effectPicture, "", TextureResType::LOCAL);
    copy->ignoreContentAdaptWithSize(false);
    copy->setFocusEnabled(false);
    copy->setContentSize(baseButton->getContentSize() * kCopyScale);
    auto* copyThumb = cocos2d::Sprite::create(thumbPicture);
    if (!copyThumb) copyThumb = cocos2d::Sprite::create();
    copyThumb->setScale(thumb->getScaleX() * kCopyScale, thumb->getScaleY() * kCopyScale);
    const cocos2d::Size w = copy->getContentSize();
    copyThumb->setPosition(0.5f * w.width, 0.75f * w.height);
    copy->addChild(copyThumb);

    // Shared by the two listener callbacks below and freed with the last of them.
    auto steps = std::make_shared<StickSteps>();
    auto* pads = cocos2d::EventListenerController::create();
    pads->onAxisEvent = [this, steps, copy, copyThumb, w](Controller* controller, int key, cocos2d::Event*) {
        if (controller != selectedController) return;
        const int v = static_cast<int>(controller->getKeyStatus(key).value);
        int threshold = 0;
        if (isTrigger(key)) {
            threshold = KeyConfig::kTriggerHeld;
        } else if (isStick(key)) {
            threshold = KeyConfig::kStickHeld;
        } else {
            return;
        }
        // A stick counts in both directions, so -20000 is as far as 20000; a trigger's value is
        // compared as it is.
        const int magnitude = isTrigger(key) ? v : std::abs(v);
        // Only one axis is tracked at a time: while it is held, a second axis is not added, nor
        // does its return to rest end the movement.
        if (magnitude > threshold && steps->active.empty()) {
            steps->active.insert(key);
        } else if (magnitude <= threshold && !steps->active.empty()) {
            steps->active.erase(key);
            if (steps->active.empty()) {
                steps->handled = false;
                return;
            }
        }
        // An axis held over can send many events; handled lets only the first of them advance a
        // step until the axis has come back to its threshold or below.
        if (steps->handled || steps->active.empty() || steps->step >= kPressStep) return;

        // Each step assigns its axis and walks the copy's thumb on to what
        // the user shall do next: up (its opening place), down, left, right,
        // then a press in the centre.
        static const struct {
            bool vertical;
            float thumbX, thumbY;
        } kSteps[kPressStep] = {{true, 0.5f, 0.25f}, {true, 0.25f, 0.5f}, {false, 0.75f, 0.5f}, {false, 0.5f, 0.5f}};
        const auto& now = kSteps[steps->step];
        // Tip 0 was shown on opening, so finishing step 0 shows tip 1 and finishing step 3 shows
        // tip 4, the one for the press.
        if (auto* tip = configDialog.getLabel()) tip->setString(KeyConfig::tipText(tipsIndices[steps->step + 1]));
        // Up and down both assign yKeyCode, left and right both xKeyCode; the second movement of a
        // pair repeats the assignment with the axis moved then.
        const int assigned = now.vertical ? yKeyCode : xKeyCode;
        // The moved axis reports the assigned key from now on: its return
        // to rest must still end this movement.
        if (KeyConfig::remap(controller, assigned, key) != -1) {
            // Erasing first matters if both keys are equal: the other way round would leave no
            // axis marked as moving.
            steps->active.erase(key);
            steps->active.insert(assigned);
        }
        copyThumb->setPosition(now.thumbX * w.width, now.thumbY * w.height);
        if (steps->step == kPressStep - 1) copy->setHighlighted(true);
        ++steps->step;
        steps->handled = true;
    };
    pads->onKeyUp = [this, steps](Controller* controller, int key, cocos2d::Event*) {
        // Releases during the four movements are ignored, so a button touched by accident is not
        // taken as the press.
        if (controller != selectedController || steps->step != kPressStep) return;
        KeyConfig::remap(controller, pressKeyCode, key);
        configDialog.finish();
    };
    configDialog.open(copy, tipsIndices[0], pads);
}
