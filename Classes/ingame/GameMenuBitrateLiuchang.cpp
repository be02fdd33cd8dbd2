/*
 * Builds the row through the shared node factory; the base row does the rest.
 */
#include "ingame/GameMenuBitrateLiuchang.h"

GameMenuBitrateLiuchang* GameMenuBitrateLiuchang::create(GameSceneParam* param) {
    return createNode<GameMenuBitrateLiuchang>(param);
}

