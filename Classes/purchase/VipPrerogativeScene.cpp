#include "purchase/VipPrerogativeScene.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/VipPageParts.h"
#include "purchase/VipPrerogativeLayer.h"
#include "ui/ToastManager.h"

namespace {
constexpr int kEnterAction = 20;
}

VipPrerogativeScene* VipPrerogativeScene::create(int initialPageId) {
    return createNode<VipPrerogativeScene>(initialPageId);
}

VipPrerogativeScene::~VipPrerogativeScene() = default;

bool VipPrerogativeScene::init() {
    if (!ZervaScene::init()) return false;
    // The page's own background covers the window.
    setBackgroundVisible(false);
    layer = VipPrerogativeLayer::create(initialPageId);
    if (!layer) return false;
    addChild(layer);
    setBackEnabled(true);
    Utils::reportAction(kEnterAction, "");
    return true;
}

void VipPrerogativeScene::onEnter() {
    ZervaScene::onEnter();
    if (vip_page::pagesNotOffered()) {
        ToastManager::showKey("homepage_not_implement");
        cocos2d::Director::getInstance()->popScene();
    }
}
