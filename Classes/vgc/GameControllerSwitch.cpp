/*
 * Flips a stored flag when a touch begins and reports the new state through the callback; moving
 * or lifting the finger changes nothing. Touch is enabled only between onEnter and onExit.
 */
#include "vgc/GameControllerSwitch.h"

#include <new>

#include "core/CreateNode.h"

namespace cocos2d {
namespace ui {

GameControllerSwitch* GameControllerSwitch::create() {
    return createNode<GameControllerSwitch>();
}

bool GameControllerSwitch::init() {
    if (!Button::init()) return false;
    ignoreContentAdaptWithSize(false);
    setTouchEnabled(false);
    addTouchEventListener([this](Ref*, TouchEventType type) { onTouch(type); });
    return true;
}

void GameControllerSwitch::onEnter() {
    Button::onEnter();
    // The engine's listener swallows: a tap on a switch stays with it.
    setTouchEnabled(true);
}

void GameControllerSwitch::onExit() {
    // The flag is kept, so a switch that leaves while on is still on when it returns, and its next
    // tap reports UP.
    setTouchEnabled(false);
    Button::onExit();
}

void GameControllerSwitch::onTouch(TouchEventType type) {
    if (type != TouchEventType::BEGAN || !isEnabled()) return;
    // Flipped before the callback, so a callback asking isOn() gets the new state.
    on = !on;
    if (on) {
        setBrightStyle(BrightStyle::HIGHLIGHT);
        if (callback) callback(object, GameControllerDef::DOWN, 1.0f);
    } else {
        setBrightStyle(BrightStyle::NORMAL);
        if (callback) callback(object, GameControllerDef::UP, 0.0f);
    }
}

} // namespace ui
} // namespace cocos2d
