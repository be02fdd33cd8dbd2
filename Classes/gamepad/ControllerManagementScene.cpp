// Placeholder: the management of physical gamepads.
#include "gamepad/ControllerManagementScene.h"

#include <new>

ControllerManagementScene* ControllerManagementScene::create() { return createPage(); }

ControllerManagementScene* ControllerManagementScene::createPage() {
    auto* scene = new (std::nothrow) ControllerManagementScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
