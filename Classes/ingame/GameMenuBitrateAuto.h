/*
 * Fixes the quality at 0 and leaves the label, tick and activation to the shared level row.
 */
#pragma once

#include "ingame/GameMenuBitrateItem.h"

// The automatic quality level.
class GameMenuBitrateAuto : public GameMenuBitrateItem {
public:
    static GameMenuBitrateAuto* create(GameSceneParam* param);

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBitrateAuto(GameSceneParam* param) : GameMenuBitrateItem(param, 0) {}
};
