// Placeholder: the about page; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class AboutUSScene : public cocos2d::ZervaVirtualScene {
public:
    static AboutUSScene* create();

private:
    static AboutUSScene* createPage();
};
