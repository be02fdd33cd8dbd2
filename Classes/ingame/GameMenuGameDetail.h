#pragma once

#include "ingame/GameMenuItem.h"

// Stops watching and opens the watched game's detail page, after a question.
class GameMenuGameDetail : public GameMenuItem {
public:
    static GameMenuGameDetail* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuGameDetail() {}
};
