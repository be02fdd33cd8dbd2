// Placeholder: the message list; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MessageListScene : public ZervaScene {
public:
    static MessageListScene* create();

private:
    static MessageListScene* createPage();
};
