// Placeholder: the account's devices; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class MyDeviceScene : public cocos2d::ZervaVirtualScene {
public:
    static MyDeviceScene* create();

private:
    static MyDeviceScene* createPage();
};
