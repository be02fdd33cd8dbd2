#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Saves a short video of the play; X saves it from anywhere in the menu.
class GameMenuSaveVideo : public GameMenuItem {
public:
    static GameMenuSaveVideo* create(GameSceneParam* gameParam);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuSaveVideo(GameSceneParam* gameParam) : gameParam(gameParam) {}
    static constexpr int kButtonX = 1007;
    GameSceneParam* gameParam;
};
