#include "battle/RoomScene.h"

#include <new>

#include "battle/RoomLayer.h"
#include "core/Utils.h"

namespace {
constexpr int kActionRoomList = 22;
} // namespace

RoomScene* RoomScene::create() { return create({}, -1); }

RoomScene* RoomScene::create(std::vector<int> regionIds, int gameId) {
    auto* scene = new (std::nothrow) RoomScene(std::move(regionIds), gameId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool RoomScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    RoomLayer* layer = RoomLayer::create(regionIds, gameId);
    if (!layer) return false;
    addChild(layer);
    Utils::reportAction(kActionRoomList, "");
    return true;
}
