// Placeholder: the battle overlay of a battle game.
#include "battle/GameBattleLayer.h"

#include <new>

bool GameBattleLayer::s_resultShown = false;

GameBattleLayer* GameBattleLayer::create(GameSceneParam* param) {
    auto* layer = new (std::nothrow) GameBattleLayer(param);
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}
