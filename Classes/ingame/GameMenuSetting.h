#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Opens the settings sub-list: advanced, voice and, in a room game, audio.
class GameMenuSetting : public GameMenuItem {
public:
    static GameMenuSetting* create(GameSceneParam* gameParam);
    bool init() override;
    bool hasSubMenu() override { return true; }
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuSetting(GameSceneParam* gameParam) : gameParam(gameParam) {}
    GameSceneParam* gameParam;
};
