#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Puts a coin in for the local player's seat of a coin game.
class GameMenuInsertCoin : public GameMenuItem {
public:
    static GameMenuInsertCoin* create(GameSceneParam* gameParam);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuInsertCoin(GameSceneParam* gameParam) : gameParam(gameParam) {}
    GameSceneParam* gameParam;
};
