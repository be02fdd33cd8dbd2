// Placeholder: the arena list.
#include "arena/ArenaListScene.h"

#include <new>

ArenaListScene* ArenaListScene::create() { return createPage(); }

ArenaListScene* ArenaListScene::createPage() {
    auto* scene = new (std::nothrow) ArenaListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
