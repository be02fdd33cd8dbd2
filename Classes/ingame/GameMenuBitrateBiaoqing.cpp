#include "ingame/GameMenuBitrateBiaoqing.h"

GameMenuBitrateBiaoqing* GameMenuBitrateBiaoqing::create(GameSceneParam* param) {
    return make<GameMenuBitrateBiaoqing>(param);
}

