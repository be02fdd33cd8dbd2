// Placeholder: the tip shown when the player has been idle too long; an empty node until its issue builds it.
#pragma once

#include "2d/CCNode.h"

class NoOperatorTips : public cocos2d::Node {
public:
    static NoOperatorTips* create();
};
