// Placeholder: the user feedback page.
#include "tasks/AdviseScene.h"

#include <new>

AdviseScene* AdviseScene::create() { return createPage(); }

AdviseScene* AdviseScene::createPage() {
    auto* scene = new (std::nothrow) AdviseScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
