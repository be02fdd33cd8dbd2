// Placeholder: the room information dialog for a room game's spectators; an
// empty dialog that keeps what it was opened with until its issue builds it.
#pragma once

#include "ui/Dialog.h"

class GameSceneParam;

class GameRoomObserveManageDialog : public Dialog {
public:
    static GameRoomObserveManageDialog* create(GameSceneParam* param);
    GameSceneParam* getParam() const { return param; }

private:
    explicit GameRoomObserveManageDialog(GameSceneParam* param) : Dialog(nullptr), param(param) {}
    GameSceneParam* param;
};
