// Placeholder: the save market of a game.
#include "saves/SaveMarketScene.h"

#include <new>

SaveMarketScene* SaveMarketScene::create(int gameId, int chargepointId) {
    auto* scene = new (std::nothrow) SaveMarketScene(gameId, chargepointId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
