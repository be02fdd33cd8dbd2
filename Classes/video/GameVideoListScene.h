// Placeholder: the video centre; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

#include <string>

class GameVideoListScene : public cocos2d::ZervaVirtualScene {
public:
    static GameVideoListScene* create();
    static GameVideoListScene* create(std::string tabType);

private:
    static GameVideoListScene* createPage();
};
