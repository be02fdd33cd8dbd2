// Placeholder: the spectator menu over a watched game; an empty node until its issue builds it.
#pragma once

#include "2d/CCNode.h"

class GameSceneParam;

class ObserveMenu : public cocos2d::Node {
public:
    static ObserveMenu* create(GameSceneParam* param);

private:
    explicit ObserveMenu(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
