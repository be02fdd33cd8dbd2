#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Buys the running game's play time without leaving it.
class GameMenuBuy : public GameMenuItem {
public:
    static GameMenuBuy* create(GameSceneParam* gameParam);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBuy(GameSceneParam* gameParam) : gameParam(gameParam) {}
    GameSceneParam* gameParam;
};
