#include "ingame/GameMenuBitrateLiuchang.h"

GameMenuBitrateLiuchang* GameMenuBitrateLiuchang::create(GameSceneParam* param) {
    return make<GameMenuBitrateLiuchang>(param);
}

