// Placeholder: the user's own information page.
#include "userinfo/UserInfoScene.h"

#include <new>

UserInfoScene* UserInfoScene::create() { return createPage(); }

UserInfoScene* UserInfoScene::createPage() {
    auto* scene = new (std::nothrow) UserInfoScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
