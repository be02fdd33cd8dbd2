// Placeholder: the account's devices.
#include "account/MyDeviceScene.h"

#include <new>

MyDeviceScene* MyDeviceScene::create() { return createPage(); }

MyDeviceScene* MyDeviceScene::createPage() {
    auto* scene = new (std::nothrow) MyDeviceScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
