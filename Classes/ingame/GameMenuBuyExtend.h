#pragma once

#include "api/records/commerce.h"

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Buys the save serial the game runs on, after a question that names its price.
class GameMenuBuyExtend : public GameMenuItem {
public:
    static GameMenuBuyExtend* create(GameSceneParam* gameParam);
    bool init() override;
    bool activate() override;

    // Buys the save serial's charge point over the running game: equal gold
    // is enough, less (or the service's -108) opens the gold-shortage
    // prompt, and a bought serial is announced to the game scene.
    static void buy(const ptc::chargepoint_entity& chargepoint);

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBuyExtend(GameSceneParam* gameParam) : gameParam(gameParam) {}
    static constexpr int kButtonB = 1005;
    static constexpr int kGoldShortage = -108;
    GameSceneParam* gameParam;
};
