#pragma once

#include "ingame/GameMenuItem.h"

// Opens the choice between the key and the room operation pictures.
class GameMenuRoomOperator : public GameMenuItem {
public:
    static GameMenuRoomOperator* create();
    bool init() override;
    bool hasSubMenu() override { return true; }
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuRoomOperator() {}
};
