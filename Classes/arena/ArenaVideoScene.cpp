// Placeholder: the arena videos of a game.
#include "arena/ArenaVideoScene.h"

#include <new>

ArenaVideoScene* ArenaVideoScene::create(int gameId) {
    auto* scene = new (std::nothrow) ArenaVideoScene(gameId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
