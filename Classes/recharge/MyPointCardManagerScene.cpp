// Placeholder: the user's point cards.
#include "recharge/MyPointCardManagerScene.h"

#include <new>

MyPointCardManagerScene* MyPointCardManagerScene::create() {
    auto* scene = new (std::nothrow) MyPointCardManagerScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
