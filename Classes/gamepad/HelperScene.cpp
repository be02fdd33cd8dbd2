// Placeholder: the page of phones that act as gamepads.
#include "gamepad/HelperScene.h"

#include <new>

HelperScene* HelperScene::create() { return createPage(); }

HelperScene* HelperScene::createPage() {
    auto* scene = new (std::nothrow) HelperScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
