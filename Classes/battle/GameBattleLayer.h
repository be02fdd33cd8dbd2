// Placeholder: the battle overlay of a battle game; an empty layer that keeps the settlement flag until its issue builds it.
#pragma once

#include "2d/CCLayer.h"

class GameSceneParam;

class GameBattleLayer : public cocos2d::Layer {
public:
    static GameBattleLayer* create(GameSceneParam* param);

    // Set while a battle's settlement shows; a new overlay clears it.
    static bool s_resultShown;

private:
    explicit GameBattleLayer(GameSceneParam* param) : param(param) { s_resultShown = false; }
    GameSceneParam* param;
};
