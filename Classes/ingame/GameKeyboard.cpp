// Placeholder: the on-screen text keyboard.
#include "ingame/GameKeyboard.h"

#include <new>

GameKeyboard* GameKeyboard::create(cocos2d::Node* parent, GameSceneParam* param) {
    auto* keyboard = new (std::nothrow) GameKeyboard(parent, param);
    if (keyboard && keyboard->init()) {
        keyboard->autorelease();
        return keyboard;
    }
    delete keyboard;
    return nullptr;
}
