// Placeholder: the arena list; an empty page until its subsystem builds it.
#pragma once

#include "2d/ZervaVirtualScene.h"

class ArenaListScene : public cocos2d::ZervaVirtualScene {
public:
    static ArenaListScene* create();

private:
    static ArenaListScene* createPage();
};
