// Placeholder: the players of a game on the local network.
#include "profile/GameLanPlayListScene.h"

#include <new>

GameLanPlayListScene* GameLanPlayListScene::create(int gameId, std::string shortGameName) {
    auto* scene = new (std::nothrow) GameLanPlayListScene(gameId, std::move(shortGameName));
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
