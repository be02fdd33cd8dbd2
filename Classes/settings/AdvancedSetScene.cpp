#include "settings/AdvancedSetScene.h"

#include <new>

#include "core/Utils.h"
#include "settings/AdvancedSetLayer.h"

AdvancedSetScene* AdvancedSetScene::create() {
    auto* scene = new (std::nothrow) AdvancedSetScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool AdvancedSetScene::init() {
    if (!ZervaScene::init()) return false;
    layer = AdvancedSetLayer::create();
    if (!layer) return false;
    addChild(layer);
    setBackEnabled(true);
    Utils::reportAction(37, "");
    return true;
}
