// Placeholder: the video centre.
#include "video/GameVideoListScene.h"

#include <new>

GameVideoListScene* GameVideoListScene::create() { return createPage(); }
GameVideoListScene* GameVideoListScene::create(std::string /*tabType*/) { return createPage(); }

GameVideoListScene* GameVideoListScene::createPage() {
    auto* scene = new (std::nothrow) GameVideoListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
