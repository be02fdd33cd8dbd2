/*
 * Puts one MessageListLayer on a scene with back enabled; init fails if the base scene or the
 * layer cannot be made.
 */
#include "chat/MessageListScene.h"

#include <new>

#include "chat/MessageListLayer.h"
#include "core/CreateNode.h"

MessageListScene* MessageListScene::create() {
    return createNode<MessageListScene>();
}

bool MessageListScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = MessageListLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}
