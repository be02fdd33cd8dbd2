/*
 * Turns key, gamepad button and stick readings into a Step and applies it to a web view as one
 * page up or down. The listeners do the joining: each maps its event with a forKey, forPadButton
 * or forStick call and hands the result to apply. Keys and buttons carry no state, while the stick
 * compares each reading with the previous one.
 */
#include "ui/PageScrollInput.h"

#include "base/CCController.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "ui/ArrowKeys.h"
#include "ui/UIWebView.h"

using Key = cocos2d::EventKeyboard::KeyCode;

PageScrollInput::Step PageScrollInput::forKey(Key key) {
    if (isUpKey(static_cast<int>(key))) return Step::Up;
    if (isDownKey(static_cast<int>(key))) return Step::Down;
    return Step::None;
}

PageScrollInput::Step PageScrollInput::forPadButton(int button) {
    if (button == cocos2d::Controller::BUTTON_DPAD_UP) return Step::Up;
    if (button == cocos2d::Controller::BUTTON_DPAD_DOWN) return Step::Down;
    return Step::None;
}

PageScrollInput::Step PageScrollInput::forStick(float value) {
    Step step = Step::None;
    // Only a crossing counts: readings 0.2, 0.6, 0.8, 0.3, 0.7 give None, Up, None, None, Up. A
    // swing straight from 0.6 to -0.6 gives Down without a rest in between.
    if (value >= kStickThreshold && lastStick < kStickThreshold) {
        step = Step::Up;
    } else if (value <= -kStickThreshold && lastStick > -kStickThreshold) {
        step = Step::Down;
    }
    lastStick = value;
    return step;
}

void PageScrollInput::apply(Step step, cocos2d::experimental::ui::WebView* view) {
    if (!view) return;
    if (step == Step::Up) view->pageUp();
    if (step == Step::Down) view->pageDown();
}

cocos2d::EventListenerKeyboard* PageScrollInput::keyboardListener(cocos2d::experimental::ui::WebView* view) {
    auto* listener = cocos2d::EventListenerKeyboard::create();
    listener->onKeyPressed = [view](Key key, cocos2d::Event*) { apply(forKey(key), view); };
    listener->onKeyReleased = [](Key, cocos2d::Event*) {};
    return listener;
}

cocos2d::EventListenerController* PageScrollInput::controllerListener(cocos2d::experimental::ui::WebView* view) {
    auto* listener = cocos2d::EventListenerController::create();
    listener->onKeyDown = [view](cocos2d::Controller*, int button, cocos2d::Event*) {
        apply(forPadButton(button), view);
    };
    listener->onKeyUp = [](cocos2d::Controller*, int, cocos2d::Event*) {};
    // Captures this as well as the view, because forStick keeps lastStick between events.
    listener->onAxisEvent = [this, view](cocos2d::Controller* pad, int axis, cocos2d::Event*) {
        if (!pad || axis != cocos2d::Controller::JOYSTICK_LEFT_Y) return;
        // A raw reading of 16384 scales to just over 0.5 and pages up; 16383 does not.
        apply(forStick(pad->getKeyStatus(axis).value / kStickScale), view);
    };
    return listener;
}
