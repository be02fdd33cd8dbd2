#pragma once

#include "ingame/GameMenuItem.h"

// Switches to another running game to watch.
class GameMenuChangeOne : public GameMenuItem {
public:
    static GameMenuChangeOne* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuChangeOne() {}
};
