/*
 * Fixes the quality at 2 and leaves the label, the tick and activation to the shared level row.
 */
#pragma once

#include "ingame/GameMenuBitrateItem.h"

// The standard quality level.
class GameMenuBitrateBiaoqing : public GameMenuBitrateItem {
public:
    static GameMenuBitrateBiaoqing* create(GameSceneParam* param);

private:
    friend class GameMenuItem;
    friend struct CreateNodeAccess;
    explicit GameMenuBitrateBiaoqing(GameSceneParam* param) : GameMenuBitrateItem(param, 2) {}
};
