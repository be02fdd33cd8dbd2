/*
 * Declares a menu row that is made through create() and keeps the given record as a plain pointer
 * it does not own.
 */
#pragma once

#include "ingame/GameMenuItem.h"

class GameSceneParam;

// Shows the watched player's card.
class GameMenuPlayerInfo : public GameMenuItem {
public:
    static GameMenuPlayerInfo* create(GameSceneParam* param);
    bool init() override;
    bool activate() override;

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuPlayerInfo(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
