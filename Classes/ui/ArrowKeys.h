// The keyboard's up and down keys as every page takes them: the arrow key,
// the keypad's arrow and the D-pad's, by key code.
#pragma once

#include "base/CCEventKeyboard.h"

inline bool isUpKey(int key) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    return key == static_cast<int>(Key::KEY_UP_ARROW) || key == static_cast<int>(Key::KEY_KP_UP) ||
           key == static_cast<int>(Key::KEY_DPAD_UP);
}

inline bool isDownKey(int key) {
    using Key = cocos2d::EventKeyboard::KeyCode;
    return key == static_cast<int>(Key::KEY_DOWN_ARROW) || key == static_cast<int>(Key::KEY_KP_DOWN) ||
           key == static_cast<int>(Key::KEY_DPAD_DOWN);
}
