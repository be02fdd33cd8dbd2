// Placeholder: the on-screen controller layout editor; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class VirtualGameControllerCustomScene : public cocos2d::ZervaVirtualScene {
public:
    static VirtualGameControllerCustomScene* create(int mode);

private:
    static VirtualGameControllerCustomScene* createPage();
};
