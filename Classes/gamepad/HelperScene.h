// Placeholder: the page of phones that act as gamepads; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class HelperScene : public cocos2d::ZervaVirtualScene {
public:
    static HelperScene* create();

private:
    static HelperScene* createPage();
};
