// Placeholder: the friends page, opened at a social type; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class MyFriendChatScene : public ZervaScene {
public:
    static MyFriendChatScene* create(int socialType);

    int getSocialType() const { return socialType; }

private:
    explicit MyFriendChatScene(int givenSocialType) : socialType(givenSocialType) {}

    int socialType;
};
