// Placeholder: the user feedback page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class AdviseScene : public cocos2d::ZervaVirtualScene {
public:
    static AdviseScene* create();

private:
    static AdviseScene* createPage();
};
