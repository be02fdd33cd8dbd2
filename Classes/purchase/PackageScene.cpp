#include "purchase/PackageScene.h"

#include <new>

#include "core/Utils.h"
#include "purchase/PackageLayer.h"

PackageScene* PackageScene::create(int packId) {
    auto* scene = new (std::nothrow) PackageScene(packId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

PackageScene::~PackageScene() = default;

bool PackageScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = PackageLayer::create(packId);
    if (layer) addChild(layer);
    Utils::reportAction(kEnterAction, "");
    return true;
}
