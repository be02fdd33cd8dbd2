// Placeholder: the user's cards and coupons.
#include "purchase/CardTickManagerScene.h"

#include <new>

CardTickManagerScene* CardTickManagerScene::create() {
    auto* scene = new (std::nothrow) CardTickManagerScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
