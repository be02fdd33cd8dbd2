// Placeholder: the region list with measured latency and bandwidth; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class SpeedScene : public cocos2d::ZervaVirtualScene {
public:
    static SpeedScene* create();

private:
    static SpeedScene* createPage();
};
