#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Shows the watched room's players once their information is fresh.
class GameMenuObserveRoomGame : public GameMenuItem {
public:
    static GameMenuObserveRoomGame* create(GameSceneParam* param);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuObserveRoomGame(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
