// Placeholder: the payment history; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class PayHistoryScene : public cocos2d::ZervaVirtualScene {
public:
    static PayHistoryScene* create();

private:
    static PayHistoryScene* createPage();
};
