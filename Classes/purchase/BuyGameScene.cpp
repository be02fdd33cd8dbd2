// Placeholder: the purchase page of one game.
#include "purchase/BuyGameScene.h"

#include <new>

BuyGameScene* BuyGameScene::create(ptc::gameinfo_entity game) {
    auto* scene = new (std::nothrow) BuyGameScene(std::move(game));
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
