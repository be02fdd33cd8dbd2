#pragma once

#include "ingame/GameMenuBitrateItem.h"

// The standard quality level.
class GameMenuBitrateBiaoqing : public GameMenuBitrateItem {
public:
    static GameMenuBitrateBiaoqing* create(GameSceneParam* param);

private:
    friend class GameMenuItem;
    explicit GameMenuBitrateBiaoqing(GameSceneParam* param) : GameMenuBitrateItem(param, 2) {}
};
