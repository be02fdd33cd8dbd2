#pragma once

#include "base/CCEvent.h"

namespace cocos2d {

// The engine's key code for an SDL key (SDL_Keycode); KEY_NONE for keys the
// engine has no code for. The main Return key is the engine's Enter.
EventKeyboard::KeyCode keyCodeFromSDL(int sdlKey);

} // namespace cocos2d
