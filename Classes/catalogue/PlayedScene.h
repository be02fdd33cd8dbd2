// Placeholder: the recently played games; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class PlayedScene : public cocos2d::ZervaVirtualScene {
public:
    static PlayedScene* create();

private:
    static PlayedScene* createPage();
};
