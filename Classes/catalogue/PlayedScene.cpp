#include "catalogue/PlayedScene.h"

#include <new>

#include "catalogue/PlayedLayer.h"
#include "core/Utils.h"

namespace {
constexpr int kActionOpened = 4;
}

PlayedScene* PlayedScene::create() {
    auto* scene = new (std::nothrow) PlayedScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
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
