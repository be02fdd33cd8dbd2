// Placeholder: the user's fight history in an arena.
#include "arena/ArenaHistoryScene.h"

#include <new>

ArenaHistoryScene* ArenaHistoryScene::create(int fightGameId, int gameId) {
    auto* scene = new (std::nothrow) ArenaHistoryScene(fightGameId, gameId);
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
