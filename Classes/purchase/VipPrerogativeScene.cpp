// Placeholder: the VIP privilege pages.
#include "purchase/VipPrerogativeScene.h"

#include <new>

VipPrerogativeScene* VipPrerogativeScene::create(int /*sub*/) { return createPage(); }

VipPrerogativeScene* VipPrerogativeScene::createPage() {
    auto* scene = new (std::nothrow) VipPrerogativeScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
