// Placeholder: the card arena hall of a game; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class GameCardArenaScene : public ZervaScene {
public:
    static GameCardArenaScene* create(int gameId, int fightGameId);

    int getGameId() const { return gameId; }
    int getFightGameId() const { return fightGameId; }

private:
    GameCardArenaScene(int givenGameId, int givenFightGameId) : gameId(givenGameId), fightGameId(givenFightGameId) {}

    int gameId;
    int fightGameId;
};
