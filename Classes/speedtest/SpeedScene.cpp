#include "speedtest/SpeedScene.h"

#include <new>

#include "core/Utils.h"
#include "speedtest/SpeedLayer.h"

namespace {
constexpr int kRegionPageOpened = 38;
}

SpeedScene* SpeedScene::create() {
    auto* scene = new (std::nothrow) SpeedScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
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
