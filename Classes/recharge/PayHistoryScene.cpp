/*
 * Hosts the payment history layer in a scene with back enabled, and passes the scene's column
 * return on to the layer's returnToColumn.
 */
#include "recharge/PayHistoryScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "recharge/PayHistoryLayer.h"

PayHistoryScene* PayHistoryScene::create() {
    return createNode<PayHistoryScene>();
}

bool PayHistoryScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = PayHistoryLayer::create();
    if (!layer) return false;
    addChild(layer);
    setColumnReturn([this] { return layer->returnToColumn(); });
    Utils::reportAction(8, "");
    return true;
}
