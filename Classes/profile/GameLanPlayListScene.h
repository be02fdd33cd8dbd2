// Placeholder: the players of a game on the local network; an empty page until its subsystem builds it.
#pragma once

#include <string>

#include "ui/ZervaScene.h"

class GameLanPlayListScene : public ZervaScene {
public:
    static GameLanPlayListScene* create(int gameId, std::string shortGameName);

    int getGameId() const { return gameId; }
    const std::string& getShortGameName() const { return shortGameName; }

private:
    GameLanPlayListScene(int id, std::string name) : gameId(id), shortGameName(std::move(name)) {}

    int gameId;
    std::string shortGameName;
};
