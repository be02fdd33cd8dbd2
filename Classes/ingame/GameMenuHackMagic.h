#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Opens the game's cheat menu; Y opens it from anywhere in the menu.
class GameMenuHackMagic : public GameMenuItem {
public:
    static GameMenuHackMagic* create(GameSceneParam* gameParam);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuHackMagic(GameSceneParam* gameParam) : gameParam(gameParam) {}
    static constexpr int kButtonY = 1008;
    GameSceneParam* gameParam;
};
