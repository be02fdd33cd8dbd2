/*
 * Makes the row for quality 2 through the shared node factory.
 */
#include "ingame/GameMenuBitrateBiaoqing.h"

GameMenuBitrateBiaoqing* GameMenuBitrateBiaoqing::create(GameSceneParam* param) {
    return createNode<GameMenuBitrateBiaoqing>(param);
}

