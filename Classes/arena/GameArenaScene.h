// Placeholder: the arena hall of a game, its rooms and matches; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class GameArenaScene : public ZervaScene {
public:
    static GameArenaScene* create(int gameId, int fightGameId);

    int getGameId() const { return gameId; }
    int getFightGameId() const { return fightGameId; }

private:
    GameArenaScene(int givenGameId, int givenFightGameId) : gameId(givenGameId), fightGameId(givenFightGameId) {}

    int gameId;
    int fightGameId;
};
