#pragma once

// The engine's key codes as the web engine's key symbols (the X keysyms
// WPE takes), in one table. Part of the web module.

#include <cstdint>

#include "base/CCEvent.h"

namespace cocos2d {
namespace experimental {
namespace ui {

// The symbol of the key, shifted as a US keyboard shifts it (letters
// upper case, "1" "!", ...); 0 for a key the web engine has no use for.
uint32_t webKeySymbol(EventKeyboard::KeyCode key, bool shift);

// The web engine's modifier bit a modifier key holds down; 0 for others.
uint32_t webKeyModifier(EventKeyboard::KeyCode key);

} // namespace ui
} // namespace experimental
} // namespace cocos2d
