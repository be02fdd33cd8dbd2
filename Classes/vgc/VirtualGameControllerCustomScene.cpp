/*
 * Hosts one on-screen controller in a scene of its own and waits for one of two exit events, one
 * for a cancelled edit and one for a saved edit. Each handler does its own reporting and then
 * calls leave, which pops the scene.
 */
#include "vgc/VirtualGameControllerCustomScene.h"

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/ToastManager.h"
#include "vgc/VirtualGameController.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"

#include <new>

USING_NS_CC;

VirtualGameControllerCustomScene* VirtualGameControllerCustomScene::create(int mode) {
    return createNode<VirtualGameControllerCustomScene>(mode);
}

bool VirtualGameControllerCustomScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(false);
    // A controller that cannot be created makes the whole scene fail, before any listener is added
    // or the opening is reported.
    controller = ui::VirtualGameController::create(mode);
    if (!controller) return false;
    // The centre of the 1920 by 1080 area the controller builds its layout for.
    controller->setPosition(Vec2(960, 540));
    addChild(controller);

    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    // Both listeners are bound to the scene and go away with it, so the captured pointer stays
    // valid for them.
    dispatcher->addEventListenerWithSceneGraphPriority(EventListenerCustom::create(kEventExit,
                                                                                   [this](EventCustom*) {
                                                                                       System::sendAnalyticsEvent(
                                                                                           kCancelSaveEvent);
                                                                                       leave();
                                                                                   }),
                                                       this);
    dispatcher->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create(kEventExitAfterSave,
                                    [this](EventCustom*) {
                                        // A failed upload announces itself; the edit stays in
                                        // the store and goes out again with the next save.
                                        ToastManager::showKey("game_vgc_save_success");
                                        leave();
                                    }),
        this);
    System::sendAnalyticsEvent(kOpenEvent);
    Utils::reportAction(kOpenAction, "");
    return true;
}

void VirtualGameControllerCustomScene::leave() {
    // Both exits may arrive for one leave (a save sends its own); pop once.
    if (leaving || Director::getInstance()->getRunningVirtualScene() != this) return;
    // Set before the pop, because cocos2d-x changes scenes only on a later pass of its loop and a
    // second exit event could still arrive until then.
    leaving = true;
    Director::getInstance()->popScene();
}
