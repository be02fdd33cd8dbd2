#pragma once

#include "ingame/GameMenuItem.h"

// Opens the voice chat settings dialog. A row of the settings sub-list.
class GameMenuVoiceSetting : public GameMenuItem {
public:
    static GameMenuVoiceSetting* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuVoiceSetting() {}
};
