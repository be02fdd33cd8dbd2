#pragma once

#include "ingame/GameMenuItem.h"

// Leaves the game after a question.
class GameMenuExit : public GameMenuItem {
public:
    static GameMenuExit* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuExit() {}
};
