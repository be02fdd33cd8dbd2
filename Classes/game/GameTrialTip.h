// Placeholder: the trial tip over a game played on trial time; an empty node until its issue builds it.
#pragma once

#include "2d/CCNode.h"

class GameSceneParam;

class GameTrialTip : public cocos2d::Node {
public:
    static GameTrialTip* create(GameSceneParam* param);

private:
    explicit GameTrialTip(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
