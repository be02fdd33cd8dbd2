#pragma once

#include "ingame/GameMenuItem.h"

// Opens the room game's audio settings dialog. A row of the settings sub-list.
class GameMenuAudioSetting : public GameMenuItem {
public:
    static GameMenuAudioSetting* create();
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    GameMenuAudioSetting() {}
};
