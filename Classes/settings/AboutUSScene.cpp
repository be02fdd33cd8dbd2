// Placeholder: the about page.
#include "settings/AboutUSScene.h"

#include <new>

AboutUSScene* AboutUSScene::create() { return createPage(); }

AboutUSScene* AboutUSScene::createPage() {
    auto* scene = new (std::nothrow) AboutUSScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
