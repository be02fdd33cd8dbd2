// Placeholder: the game list by category.
#include "catalogue/GameListScene.h"

#include <new>

GameListScene* GameListScene::create() { return createPage(); }
GameListScene* GameListScene::create(int /*category*/) { return createPage(); }

GameListScene* GameListScene::createPage() {
    auto* scene = new (std::nothrow) GameListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
