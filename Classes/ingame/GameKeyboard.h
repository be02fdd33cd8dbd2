// Placeholder: the on-screen text keyboard for gamepad users; an empty dialog until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameKeyboard : public Dialog {
public:
    static GameKeyboard* create(cocos2d::Node* parent, GameSceneParam* param);
    GameSceneParam* getParam() const { return param; }

private:
    GameKeyboard(cocos2d::Node* parent, GameSceneParam* param) : Dialog(parent), param(param) {}
    GameSceneParam* param;
};
