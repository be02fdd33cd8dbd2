/*
 * Wraps the bundle page's layer in a scene with back enabled; if the layer cannot be created, the
 * scene still opens and reports its action.
 */
#include "purchase/PackageScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/PackageLayer.h"

PackageScene* PackageScene::create(int packId) {
    return createNode<PackageScene>(packId);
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
