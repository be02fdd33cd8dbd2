// Placeholder: the save market of a game; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class SaveMarketScene : public ZervaScene {
public:
    static SaveMarketScene* create(int gameId, int chargepointId);

    int getGameId() const { return gameId; }
    int getChargepointId() const { return chargepointId; }

private:
    SaveMarketScene(int givenGameId, int givenChargepointId) : gameId(givenGameId), chargepointId(givenChargepointId) {}

    int gameId;
    int chargepointId;
};
