// Placeholder: the game search.
#include "catalogue/SearchScene.h"

#include <new>

SearchScene* SearchScene::create() { return createPage(); }

SearchScene* SearchScene::createPage() {
    auto* scene = new (std::nothrow) SearchScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
