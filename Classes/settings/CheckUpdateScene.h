// Placeholder: the version check and update page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class CheckUpdateScene : public cocos2d::ZervaVirtualScene {
public:
    static CheckUpdateScene* create();

private:
    static CheckUpdateScene* createPage();
};
