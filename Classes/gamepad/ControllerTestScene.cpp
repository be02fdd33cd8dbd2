/*
 * Hosts a ControllerTestLayer without a selected pad and switches it to the free test on each
 * entry.
 */
#include "gamepad/ControllerTestScene.h"

#include "base/CCController.h"
#include "core/CreateNode.h"
#include "gamepad/ControllerEvents.h"
#include "gamepad/ControllerTestLayer.h"

#include <new>

ControllerTestScene* ControllerTestScene::create() {
    return createNode<ControllerTestScene>();
}

bool ControllerTestScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    setBackKeys(cocos2d::Controller::BUTTON_LEFT_SHOULDER, cocos2d::Controller::BUTTON_SELECT, 0);
    testLayer = ControllerTestLayer::create();
    if (!testLayer) {
        return false;
    }
    addChild(testLayer);
    return true;
}

void ControllerTestScene::onEnter() {
    ZervaScene::onEnter();
    // Must follow the base call, which brings the child layer on stage; until then its mode
    // listener is paused.
    ControllerEvents::sendMode(ControllerEvents::kFreeTest);
}
