/*
 * Wraps the played-games page in a scene: init creates the layer, turns on the back key and
 * reports the opening once everything is in place.
 */
#include "catalogue/PlayedScene.h"

#include <new>

#include "catalogue/PlayedLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

namespace {
constexpr int kActionOpened = 4;
}

PlayedScene* PlayedScene::create() {
    return createNode<PlayedScene>();
}

bool PlayedScene::init() {
    if (!ZervaScene::init()) return false;
    layer = PlayedLayer::create();
    if (!layer) return false;
    addChild(layer);
    setBackEnabled(true);
    Utils::reportAction(kActionOpened, "");
    return true;
}
