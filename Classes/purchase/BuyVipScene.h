// Placeholder: the VIP and SVIP purchase page; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class BuyVipScene : public ZervaScene {
public:
    static BuyVipScene* create();
    static BuyVipScene* create(int id);

private:
    static BuyVipScene* createPage();
};
