// Placeholder: the card arena hall of a game.
#include "arena/GameCardArenaScene.h"

#include <new>

GameCardArenaScene* GameCardArenaScene::create(int gameId, int fightGameId) {
    auto* scene = new (std::nothrow) GameCardArenaScene(gameId, fightGameId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
