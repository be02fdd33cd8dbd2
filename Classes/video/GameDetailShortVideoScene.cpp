// Placeholder: the full-screen player of one game video.
#include "video/GameDetailShortVideoScene.h"

#include <new>

#include "detail/GameDetailLayer.h"

GameDetailShortVideoScene* GameDetailShortVideoScene::create(std::string videoUrl) {
    auto* scene = new (std::nothrow) GameDetailShortVideoScene(std::move(videoUrl));
    if (scene && scene->init()) {
        scene->setBackEnabled(true);
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

void GameDetailShortVideoScene::onEnter() {
    ZervaScene::onEnter();
    // Coming back from the video is no reason for the detail page to load again.
    GameDetailLayer::s_reloadOnEnter = false;
}
