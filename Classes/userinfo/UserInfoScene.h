// Placeholder: the user's own information page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class UserInfoScene : public cocos2d::ZervaVirtualScene {
public:
    static UserInfoScene* create();

private:
    static UserInfoScene* createPage();
};
