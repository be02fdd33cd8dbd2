#include "recharge/PayHistoryScene.h"

#include <new>

#include "core/Utils.h"
#include "recharge/PayHistoryLayer.h"

PayHistoryScene* PayHistoryScene::create() {
    auto* scene = new (std::nothrow) PayHistoryScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool PayHistoryScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = PayHistoryLayer::create();
    if (!layer) return false;
    addChild(layer);
    setBackCallback([this] { layer->onBack(); });
    Utils::reportAction(8, "");
    return true;
}
