// Placeholder: the management of physical gamepads; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class ControllerManagementScene : public cocos2d::ZervaVirtualScene {
public:
    static ControllerManagementScene* create();

private:
    static ControllerManagementScene* createPage();
};
