// Placeholder: the saved arena battle videos of an account.
#include "arena/MyArenaVideoScene.h"

#include <new>

MyArenaVideoScene* MyArenaVideoScene::create(int accountId, bool fromShortVideos) {
    auto* scene = new (std::nothrow) MyArenaVideoScene(accountId, fromShortVideos);
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
