// Placeholder: the VIP and SVIP purchase page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class BuyVipScene : public cocos2d::ZervaVirtualScene {
public:
    static BuyVipScene* create();
    static BuyVipScene* create(int id);

private:
    static BuyVipScene* createPage();
};
