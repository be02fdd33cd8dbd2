// Placeholder: the version check and update page.
#include "settings/CheckUpdateScene.h"

#include <new>

CheckUpdateScene* CheckUpdateScene::create() { return createPage(); }

CheckUpdateScene* CheckUpdateScene::createPage() {
    auto* scene = new (std::nothrow) CheckUpdateScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
