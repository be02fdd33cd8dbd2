// Placeholder: the debug overlay over a running game (stream figures and voice events); an empty node until its issue builds it.
#pragma once

#include "2d/CCNode.h"

class GameSceneParam;

class GameDebugInfoTips : public cocos2d::Node {
public:
    static GameDebugInfoTips* create(GameSceneParam* param);

private:
    explicit GameDebugInfoTips(GameSceneParam* param) : param(param) {}
    GameSceneParam* param;
};
