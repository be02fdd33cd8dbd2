// Placeholder: the VIP privilege pages; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class VipPrerogativeScene : public cocos2d::ZervaVirtualScene {
public:
    static VipPrerogativeScene* create(int sub);

private:
    static VipPrerogativeScene* createPage();
};
