/*
 * Stores the arguments of each create overload in the scene's fields before init runs, because
 * init chooses the RechargeLayer to build from those fields alone. A field that an overload leaves
 * out keeps its default from the header, and chargepointId at -1 selects the plain page.
 */
#include "recharge/RechargeScene.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "recharge/RechargeLayer.h"

RechargeScene* RechargeScene::create() { return createNode<RechargeScene>(); }

RechargeScene* RechargeScene::create(int payType, std::string code) {
    return createNodeWith<RechargeScene>([&](RechargeScene* scene) {
        scene->payType = payType;
        scene->code = std::move(code);
        return scene->init();
    });
}

RechargeScene* RechargeScene::create(int payType, int mode, ptc::chargepoint_entity chargepoint) {
    return createNodeWith<RechargeScene>([&](RechargeScene* scene) {
        scene->payType = payType;
        scene->mode = mode;
        // The id and the price are read here, before the entity is moved into the field two lines
        // below.
        scene->chargepointId = chargepoint.chargepoint_id();
        scene->rmb = chargepoint.has_raw_rmb() ? chargepoint.raw_rmb() : chargepoint.rmb();
        scene->chargepoint = std::move(chargepoint);
        return scene->init();
    });
}

RechargeScene* RechargeScene::create(int chargepointId, int payType, int rmb, int mode, std::string name) {
    return createNodeWith<RechargeScene>([&](RechargeScene* scene) {
        scene->chargepointId = chargepointId;
        scene->payType = payType;
        scene->rmb = rmb;
        scene->mode = mode;
        scene->name = std::move(name);
        return scene->init();
    });
}

RechargeScene::~RechargeScene() = default;

bool RechargeScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    // An entity with id 0 also lands here. The second branch serves the overload with loose
    // values, whose chargepoint field stays empty.
    if (chargepointId < 1) {
        layer = RechargeLayer::create(payType, code);
    } else if (chargepoint.chargepoint_id() < 1) {
        layer = RechargeLayer::create(chargepointId, payType, rmb, mode, name);
    } else {
        layer = RechargeLayer::create(payType, mode, chargepoint);
    }
    // The column return below uses layer unchecked, so init must end here without one.
    if (!layer) return false;
    addChild(layer);
    setColumnReturn([this] { return layer->returnToColumn(); });
    Utils::reportAction(6, "");
    return true;
}

void RechargeScene::onEnter() {
    System::sendAnalyticsEvent("RechargeScene");
    ZervaScene::onEnter();
}
