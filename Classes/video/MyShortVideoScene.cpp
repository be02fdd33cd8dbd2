// Placeholder: the user's own short videos.
#include "video/MyShortVideoScene.h"

#include <new>

MyShortVideoScene* MyShortVideoScene::create() { return createPage(); }

MyShortVideoScene* MyShortVideoScene::createPage() {
    auto* scene = new (std::nothrow) MyShortVideoScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
