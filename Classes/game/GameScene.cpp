// Placeholder: the scene that plays one streamed game.
#include "game/GameScene.h"

#include <new>

GameScene* GameScene::create(const GameSceneParam& param) {
    auto* scene = new (std::nothrow) GameScene(param);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
