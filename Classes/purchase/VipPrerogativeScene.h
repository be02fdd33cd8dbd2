// Placeholder: the VIP privilege pages; an empty page until its subsystem builds it.
#pragma once

#include "ui/ZervaScene.h"

class VipPrerogativeScene : public ZervaScene {
public:
    static VipPrerogativeScene* create(int sub);

private:
    static VipPrerogativeScene* createPage();
};
