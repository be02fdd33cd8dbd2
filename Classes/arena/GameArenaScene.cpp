// Placeholder: the arena hall of a game, its rooms and matches.
#include "arena/GameArenaScene.h"

#include <new>

GameArenaScene* GameArenaScene::create(int gameId, int fightGameId) {
    auto* scene = new (std::nothrow) GameArenaScene(gameId, fightGameId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
