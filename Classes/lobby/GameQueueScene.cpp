// Placeholder: the queue scene, showing the user's place in the queue.
#include "lobby/GameQueueScene.h"

#include <new>

GameQueueScene* GameQueueScene::create() {
    auto* scene = new (std::nothrow) GameQueueScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
