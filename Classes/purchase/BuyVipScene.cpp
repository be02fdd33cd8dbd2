// Placeholder: the VIP and SVIP purchase page.
#include "purchase/BuyVipScene.h"

#include <new>

BuyVipScene* BuyVipScene::create() { return createPage(); }
BuyVipScene* BuyVipScene::create(int /*id*/) { return createPage(); }

BuyVipScene* BuyVipScene::createPage() {
    auto* scene = new (std::nothrow) BuyVipScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
