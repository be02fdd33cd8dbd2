// Placeholder: another player's profile page, with his records, videos and relation to the user.
#include "profile/UserProfileScene.h"

#include <new>

UserProfileScene* UserProfileScene::create(int /*accountId*/) { return createPage(); }

UserProfileScene* UserProfileScene::createPage() {
    auto* scene = new (std::nothrow) UserProfileScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
