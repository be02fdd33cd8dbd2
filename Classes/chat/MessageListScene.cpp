#include "chat/MessageListScene.h"

#include <new>

#include "chat/MessageListLayer.h"

MessageListScene* MessageListScene::create() {
    auto* scene = new (std::nothrow) MessageListScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool MessageListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = MessageListLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}
