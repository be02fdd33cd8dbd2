#include "account/MyDeviceScene.h"

#include <new>

#include "account/MyDeviceLayer.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

MyDeviceScene* MyDeviceScene::create() {
    return createNode<MyDeviceScene>();
}

MyDeviceScene::~MyDeviceScene() = default;

bool MyDeviceScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = MyDeviceLayer::create();
    if (!layer) return false;
    addChild(layer);
    Utils::reportAction(42, "");
    return true;
}
