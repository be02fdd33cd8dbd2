// Placeholder: the list of multiplayer rooms.
#include "battle/RoomScene.h"

#include <new>

RoomScene* RoomScene::create() { return createPage(); }
RoomScene* RoomScene::create(std::vector<int> /*regionIds*/, int /*gameId*/) { return createPage(); }

RoomScene* RoomScene::createPage() {
    auto* scene = new (std::nothrow) RoomScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
