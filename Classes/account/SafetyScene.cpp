// Placeholder: the account safety page.
#include "account/SafetyScene.h"

#include <new>

SafetyScene* SafetyScene::create() { return createPage(); }

SafetyScene* SafetyScene::createPage() {
    auto* scene = new (std::nothrow) SafetyScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
