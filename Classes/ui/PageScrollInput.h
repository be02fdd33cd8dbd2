#pragma once

#include "base/CCEventKeyboard.h"
#include "ui/UIWebView.h"

namespace cocos2d {
class EventListenerController;
class EventListenerKeyboard;
}  // namespace cocos2d

// How the pages that show one web page (the award rules, the agreement, an
// FAQ answer) page it: a key press of the up or down arrow, the keypad's or
// the D-pad's; the gamepad's D-pad going down; and the left stick pushed
// past half its travel, once per push (it comes back inside before it
// pages again that way). Key releases and other keys and axes do nothing.
//
//   pageKeys.resetStick();                       // on each entry
//   dispatcher->addEventListenerWithFixedPriority(pageKeys.keyboardListener(webView), 1);
//   dispatcher->addEventListenerWithFixedPriority(pageKeys.controllerListener(webView), 1);
class PageScrollInput {
public:
    enum class Step { None, Up, Down };

    static constexpr float kStickScale = 32767.0f;
    static constexpr float kStickThreshold = 0.5f;

    static Step forKey(cocos2d::EventKeyboard::KeyCode key);
    static Step forPadButton(int button);
    // A new reading of the left stick's Y axis, from -1 to 1.
    Step forStick(float value);
    void resetStick() { lastStick = 0; }
    float getLastStick() const { return lastStick; }

    static void apply(Step step, cocos2d::experimental::ui::WebView* view);

    // New listeners that page the view; this object must outlive them.
    cocos2d::EventListenerKeyboard* keyboardListener(cocos2d::experimental::ui::WebView* view);
    cocos2d::EventListenerController* controllerListener(cocos2d::experimental::ui::WebView* view);

private:
    float lastStick = 0;
};
