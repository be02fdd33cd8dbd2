// Placeholder: the message list; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class MessageListScene : public cocos2d::ZervaVirtualScene {
public:
    static MessageListScene* create();

private:
    static MessageListScene* createPage();
};
