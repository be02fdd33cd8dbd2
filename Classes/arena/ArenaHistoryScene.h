// Placeholder: the user's fight history in an arena; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class ArenaHistoryScene : public ZervaScene {
public:
    static ArenaHistoryScene* create(int fightGameId, int gameId);

    int getFightGameId() const { return fightGameId; }
    int getGameId() const { return gameId; }

private:
    ArenaHistoryScene(int fightGame, int game) : fightGameId(fightGame), gameId(game) {}

    int fightGameId;
    int gameId;
};
