// Placeholder: the page of one game bundle and its purchase.
#include "purchase/PackageScene.h"

#include <new>

PackageScene* PackageScene::create(int /*packId*/) { return createPage(); }

PackageScene* PackageScene::createPage() {
    auto* scene = new (std::nothrow) PackageScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
