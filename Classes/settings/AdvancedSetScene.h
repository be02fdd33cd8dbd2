// Placeholder: the advanced settings; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class AdvancedSetScene : public cocos2d::ZervaVirtualScene {
public:
    static AdvancedSetScene* create();

private:
    static AdvancedSetScene* createPage();
};
