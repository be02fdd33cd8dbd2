#include "battle/RoomScene.h"

#include <new>

#include "battle/RoomLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

namespace {
constexpr int kActionRoomList = 22;
} // namespace

RoomScene* RoomScene::create() { return create({}, -1); }

RoomScene* RoomScene::create(std::vector<int> regionIds, int gameId) {
    return createNode<RoomScene>(std::move(regionIds), gameId);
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
