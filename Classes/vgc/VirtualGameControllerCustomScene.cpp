// Placeholder: the on-screen controller layout editor.
#include "vgc/VirtualGameControllerCustomScene.h"

#include <new>

VirtualGameControllerCustomScene* VirtualGameControllerCustomScene::create(int /*mode*/) { return createPage(); }

VirtualGameControllerCustomScene* VirtualGameControllerCustomScene::createPage() {
    auto* scene = new (std::nothrow) VirtualGameControllerCustomScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
