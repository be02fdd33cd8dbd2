// Placeholder: the message list.
#include "chat/MessageListScene.h"

#include <new>

MessageListScene* MessageListScene::create() { return createPage(); }

MessageListScene* MessageListScene::createPage() {
    auto* scene = new (std::nothrow) MessageListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
