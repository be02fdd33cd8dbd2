// Placeholder: the password change and reset page.
#include "account/ChangePasswordScene.h"

#include <new>

ChangePasswordScene* ChangePasswordScene::create() {
    auto* scene = new (std::nothrow) ChangePasswordScene();
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
