#pragma once

#include "ingame/GameMenuItem.h"

// Opens the game settings dialog. A row of the settings sub-list.
class GameMenuSettingAdvance : public GameMenuItem {
public:
    static GameMenuSettingAdvance* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuSettingAdvance() {}
};
