// Placeholder: the ninja store.
#include "ninja/NinjaStoreScene.h"

#include <new>

NinjaStoreScene* NinjaStoreScene::create() {
    auto* scene = new (std::nothrow) NinjaStoreScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
