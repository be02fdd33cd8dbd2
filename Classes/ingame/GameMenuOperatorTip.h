/*
 * Declares an entry without state of its own, made through create because the constructor is
 * private.
 */
#pragma once

#include "ingame/GameMenuItem.h"

// Shows the game's key operation picture.
class GameMenuOperatorTip : public GameMenuItem {
public:
    static GameMenuOperatorTip* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuOperatorTip() {}
};
