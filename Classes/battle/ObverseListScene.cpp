/*
 * Builds the spectate page: the layer gets the scene's regions and game, and the back and column
 * callbacks forward to it. Created without arguments, the scene has no regions and game -1.
 */
#include "battle/ObverseListScene.h"

#include <new>

#include "battle/ObverseListLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

namespace {
constexpr int kActionSpectateList = 23;
} // namespace

ObverseListScene* ObverseListScene::create() { return create({}, -1); }

ObverseListScene* ObverseListScene::create(std::vector<int> regionIds, int gameId) {
    return createNode<ObverseListScene>(std::move(regionIds), gameId);
}

bool ObverseListScene::init() {
    if (!ZervaScene::init()) return false;
    ObverseListLayer* layer = ObverseListLayer::create(regionIds, gameId);
    // Without a layer the scene fails as well, so the callbacks below never hold null.
    if (!layer) return false;
    setBackEnabled(true);
    // The layer is a child of the scene: it lives as long as the callback.
    setBackCallback([layer] { layer->onBack(); });
    setColumnReturn([layer] { return layer->returnToColumn(); });
    addChild(layer);
    Utils::reportAction(kActionSpectateList, "");
    return true;
}
