// Placeholder: the friends page, opened at a social type.
#include "chat/MyFriendChatScene.h"

#include <new>

MyFriendChatScene* MyFriendChatScene::create(int socialType) {
    auto* scene = new (std::nothrow) MyFriendChatScene(socialType);
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}
