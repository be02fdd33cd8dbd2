// Placeholder: the user's own short videos; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class MyShortVideoScene : public cocos2d::ZervaVirtualScene {
public:
    static MyShortVideoScene* create();

private:
    static MyShortVideoScene* createPage();
};
