// Placeholder: the arena videos of a game; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class ArenaVideoScene : public ZervaScene {
public:
    static ArenaVideoScene* create(int gameId);

    int getGameId() const { return gameId; }

private:
    explicit ArenaVideoScene(int givenGameId) : gameId(givenGameId) {}

    int gameId;
};
