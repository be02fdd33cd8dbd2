#include "ingame/GameMenuBitrateAuto.h"

GameMenuBitrateAuto* GameMenuBitrateAuto::create(GameSceneParam* param) { return make<GameMenuBitrateAuto>(param); }
