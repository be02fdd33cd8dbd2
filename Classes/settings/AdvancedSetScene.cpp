// Placeholder: the advanced settings.
#include "settings/AdvancedSetScene.h"

#include <new>

AdvancedSetScene* AdvancedSetScene::create() { return createPage(); }

AdvancedSetScene* AdvancedSetScene::createPage() {
    auto* scene = new (std::nothrow) AdvancedSetScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
