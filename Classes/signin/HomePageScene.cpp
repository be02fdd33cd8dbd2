// Placeholder: the home page every sign-in leads to.
#include "signin/HomePageScene.h"

#include <new>

HomePageScene* HomePageScene::create() { return create(-1); }

HomePageScene* HomePageScene::create(int tabId) {
    auto* scene = new (std::nothrow) HomePageScene(tabId);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
