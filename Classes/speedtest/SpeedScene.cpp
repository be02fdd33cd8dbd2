#include "speedtest/SpeedScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "speedtest/SpeedLayer.h"

namespace {
constexpr int kRegionPageOpened = 38;
}

SpeedScene* SpeedScene::create() {
    return createNode<SpeedScene>();
}

bool SpeedScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    SpeedLayer* layer = SpeedLayer::create();
    if (!layer) return false;
    addChild(layer);
    Utils::reportAction(kRegionPageOpened, "");
    return true;
}
