/*
 * Wraps the settings layer in a scene with back enabled; init returns false without the layer, and
 * action 37 is reported after it is added.
 */
#include "settings/AdvancedSetScene.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "settings/AdvancedSetLayer.h"

AdvancedSetScene* AdvancedSetScene::create() {
    return createNode<AdvancedSetScene>();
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
