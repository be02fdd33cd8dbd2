// Placeholder: the recently played games.
#include "catalogue/PlayedScene.h"

#include <new>

PlayedScene* PlayedScene::create() { return createPage(); }

PlayedScene* PlayedScene::createPage() {
    auto* scene = new (std::nothrow) PlayedScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
