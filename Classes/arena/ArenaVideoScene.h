#pragma once

#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class AreanVideoListGridView;

// Every battle video of one arena game, two to a row, twenty at a time; a
// cell opens the player on its row. The title reads the game's name and the
// page's title once the first page has come.
class ArenaVideoScene : public ZervaScene {
public:
    static ArenaVideoScene* create(int gameId);

    bool init() override;

    int getGameId() const { return gameId; }
    AreanVideoListGridView* getGrid() const { return grid; }
    cocos2d::ui::Text* getTitle() const { return title; }

private:
    friend struct ::CreateNodeAccess;
    explicit ArenaVideoScene(int givenGameId) : gameId(givenGameId) {}

    int gameId;
    AreanVideoListGridView* grid = nullptr;
    cocos2d::ui::Text* title = nullptr;
};
