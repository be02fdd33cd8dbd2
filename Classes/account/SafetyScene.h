// Placeholder: the account safety page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class SafetyScene : public cocos2d::ZervaVirtualScene {
public:
    static SafetyScene* create();

private:
    static SafetyScene* createPage();
};
