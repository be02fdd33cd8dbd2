#pragma once

#include <vector>

#include "ui/ZervaScene.h"

// The page of other players' running games to watch. Opened for a game
// and its regions, it lists only that game's sessions in those regions.
class ObverseListScene : public ZervaScene {
public:
    static ObverseListScene* create();
    static ObverseListScene* create(std::vector<int> regionIds, int gameId);
    bool init() override;

    const std::vector<int>& getRegionIds() const { return regionIds; }
    int getGameId() const { return gameId; }

protected:
    friend struct CreateNodeAccess;
    ObverseListScene(std::vector<int> regions, int game) : regionIds(std::move(regions)), gameId(game) {}

private:
    std::vector<int> regionIds;
    int gameId;
};
