#include "gamepad/ControllerManagementScene.h"
#include "base/CCScheduler.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "gamepad/ControllerManagementLayer.h"
#include "gamepad/ControllerManagementNullLayer.h"
#include "gamepad/JoystickManager.h"

#include <new>

ControllerManagementScene* ControllerManagementScene::create() {
    return createNode<ControllerManagementScene>();
}

bool ControllerManagementScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    // Each layer draws its own background.
    setBackgroundVisible(false);
    layer = ControllerManagementLayer::create();
    nullLayer = ControllerManagementNullLayer::create();
    if (!layer || !nullLayer) {
        return false;
    }
    layer->setVisible(false);
    nullLayer->setVisible(false);
    addChild(layer);
    addChild(nullLayer);
    return true;
}

void ControllerManagementScene::onEnter() {
    ZervaScene::onEnter();
    scheduleUpdate();
    // The seats change with the controllers' own events, which wake the loop.
    getScheduler()->setUpdateIdleTest(this, [this] { return layerToShow() == nullptr; });
}

cocos2d::Node* ControllerManagementScene::layerToShow() const {
    if (JoystickManager::getInstance()->getControllerCount() > 0) return layer->isVisible() ? nullptr : layer;
    return nullLayer->isVisible() ? nullptr : nullLayer;
}

void ControllerManagementScene::update(float) {
    // Both start hidden, so the first frame always shows one and moves the
    // focus there; later only a change between none and some seats does.
    cocos2d::Node* shown = layerToShow();
    if (!shown) {
        return;
    }
    layer->setVisible(shown == layer);
    nullLayer->setVisible(shown == nullLayer);
    getEventDispatcher()->dispatchCustomEvent(kChangeFocusEvent, shown);
}
