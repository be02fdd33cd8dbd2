// Placeholder: the invitation page.
#include "profile/InviteScene.h"

#include <new>

InviteScene* InviteScene::create() {
    auto* scene = new (std::nothrow) InviteScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
