#pragma once

#include "ingame/GameMenuItem.h"

// Offers to move the running game to another device.
class GameMenuMoveGame : public GameMenuItem {
public:
    static GameMenuMoveGame* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuMoveGame() {}
};
