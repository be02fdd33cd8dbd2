#pragma once

#include "ingame/GameMenuItem.h"

// Goes back to the game: the menu just closes.
class GameMenuContinue : public GameMenuItem {
public:
    static GameMenuContinue* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuContinue() {}
};
