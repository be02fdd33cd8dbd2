/*
 * Attaches a keyboard and a gamepad listener to a pop-up, both calling the same close function
 * when a key is released. The pop-up must not be null.
 */
#include "ui/PopupKeys.h"

#include "2d/CCNode.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"

namespace popup_keys {

namespace {
constexpr int kPadB = 1005;
constexpr int kPadUp = 1010;
constexpr int kPadDown = 1011;
}  // namespace

void closeOnKeys(cocos2d::Node* popup, std::function<void()> close) {
    cocos2d::EventDispatcher* dispatcher = popup->getEventDispatcher();
    auto* keyboard = cocos2d::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [close](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        using Key = cocos2d::EventKeyboard::KeyCode;
        // Propagation is stopped before close runs, as close may take the pop-up down. The arrows
        // close it too but travel on to other listeners.
        if (key == Key::KEY_ESCAPE) event->stopPropagation();
        if (key == Key::KEY_ESCAPE || key == Key::KEY_UP_ARROW || key == Key::KEY_DOWN_ARROW) close();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, popup);

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [close](cocos2d::Controller*, int key, cocos2d::Event* event) {
        // Same order as for escape; the D-pad's up and down are also passed on.
        if (key == kPadB) event->stopPropagation();
        if (key == kPadB || key == kPadUp || key == kPadDown) close();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(pad, popup);
}

}  // namespace popup_keys
