// Placeholder: the detail page of one game, with its start button, pictures, videos and comments.
#include "detail/GameDetailScene.h"

#include <new>

GameDetailScene* GameDetailScene::create(int /*gameId*/) { return createPage(); }

GameDetailScene* GameDetailScene::createPage() {
    auto* scene = new (std::nothrow) GameDetailScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
