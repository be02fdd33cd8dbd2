// Placeholder: the room management dialog of a room game; an empty dialog that keeps its edit permission until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameRoomManageDialog : public Dialog {
public:
    // `canEdit`: the user may rename the room and set its password.
    static GameRoomManageDialog* create(GameSceneParam* param, bool canEdit, cocos2d::Node* parent);
    GameSceneParam* getParam() const { return param; }
    bool getCanEdit() const { return canEdit; }

private:
    GameRoomManageDialog(GameSceneParam* param, bool canEdit, cocos2d::Node* parent)
        : Dialog(parent), param(param), canEdit(canEdit) {}
    GameSceneParam* param;
    bool canEdit;
};
