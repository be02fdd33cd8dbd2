// Placeholder: the user's saves of one game.
#include "saves/SaveScene.h"

#include <new>

SaveScene* SaveScene::create(int /*gameId*/, ptc::gameinfo_entity /*gameInfo*/) { return createPage(); }
SaveScene* SaveScene::create(int /*gameId*/, ptc::gameinfo_entity /*gameInfo*/, int /*serialId*/) { return createPage(); }

SaveScene* SaveScene::createPage() {
    auto* scene = new (std::nothrow) SaveScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
