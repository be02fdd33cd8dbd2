/*
 * Makes the row for quality 0 through the shared node factory.
 */
#include "ingame/GameMenuBitrateAuto.h"

GameMenuBitrateAuto* GameMenuBitrateAuto::create(GameSceneParam* param) {
    return createNode<GameMenuBitrateAuto>(param);
}
