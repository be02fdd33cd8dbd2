#pragma once

#include <vector>

#include "ui/ZervaScene.h"

// The full-screen list of multiplayer rooms, optionally filtered by region
// and game; B leaves it.
class RoomScene : public ZervaScene {
public:
    static RoomScene* create();
    static RoomScene* create(std::vector<int> regionIds, int gameId);
    bool init() override;

private:
    friend struct CreateNodeAccess;
    RoomScene(std::vector<int> regions, int game) : regionIds(std::move(regions)), gameId(game) {}

    std::vector<int> regionIds;
    int gameId;
};
