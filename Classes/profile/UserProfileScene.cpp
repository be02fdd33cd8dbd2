// Placeholder: another player's profile page, with his records, videos and relation to the user.
#include "profile/UserProfileScene.h"

#include <new>

UserProfileScene* UserProfileScene::create(int accountId) {
    UserProfileScene* page = createPage();
    if (page) page->accountId = accountId;
    return page;
}

UserProfileScene* UserProfileScene::create(int accountId, int mode, ptc::skin skin,
                                           ptc::chargepoint_entity chargepoint) {
    UserProfileScene* page = create(accountId);
    if (!page) return nullptr;
    page->mode = mode;
    page->skin = std::move(skin);
    page->chargepoint = std::move(chargepoint);
    return page;
}

UserProfileScene* UserProfileScene::createPage() {
    auto* scene = new (std::nothrow) UserProfileScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
