// Placeholder: the room chat dialog of a room game; an empty dialog until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameRoomChatDialog : public Dialog {
public:
    static GameRoomChatDialog* create(cocos2d::Node* parent, GameSceneParam* param);
    GameSceneParam* getParam() const { return param; }

private:
    GameRoomChatDialog(cocos2d::Node* parent, GameSceneParam* param) : Dialog(parent), param(param) {}
    GameSceneParam* param;
};
