// Placeholder: the in-game menu overlay over every game; an empty node until its issue builds it.
#pragma once

#include "2d/CCNode.h"

class GameSceneParam;

class GlobalMenu : public cocos2d::Node {
public:
    static GlobalMenu* create(GameSceneParam* param);

private:
    explicit GlobalMenu(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
