// Placeholder: the recharge page and its payment channels.
#include "recharge/RechargeScene.h"

#include <new>

RechargeScene* RechargeScene::create() { return createPage(); }
RechargeScene* RechargeScene::create(int /*payType*/, std::string /*code*/) { return createPage(); }
RechargeScene* RechargeScene::create(int /*payType*/, int /*mode*/, ptc::chargepoint_entity /*chargepoint*/) { return createPage(); }
RechargeScene* RechargeScene::create(int /*chargepointId*/, int /*payType*/, int /*rmb*/, int /*mode*/, std::string /*name*/) { return createPage(); }

RechargeScene* RechargeScene::createPage() {
    auto* scene = new (std::nothrow) RechargeScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
