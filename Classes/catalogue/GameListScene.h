#pragma once

#include "ui/ZervaScene.h"

class GameListLayer;

// The game list page: category tabs and the games of the chosen category.
// The back key first brings the focus from the grid back to the tabs, then
// leaves the page.
class GameListScene : public ZervaScene {
public:
    // Opens on the first category.
    static GameListScene* create();
    // Opens on that category; one the service does not list shows no grid
    // until the user picks a tab.
    static GameListScene* create(int categoryId);

    bool init() override;

    GameListLayer* getLayer() const { return layer; }

private:
    friend struct CreateNodeAccess;
    explicit GameListScene(int categoryId) : categoryId(categoryId) {}

    // Back from the grid: the focus goes to the highlighted tab first.
    bool returnToColumn();

    int categoryId;
    GameListLayer* layer = nullptr;
};
