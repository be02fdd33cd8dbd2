// Placeholder: the game list by category; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class GameListScene : public cocos2d::ZervaVirtualScene {
public:
    static GameListScene* create();
    static GameListScene* create(int category);

private:
    static GameListScene* createPage();
};
