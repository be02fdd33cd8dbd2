// Round clips of the avatars and heads the pages draw.
#pragma once

#include "math/Vec2.h"

namespace cocos2d {
class ClippingNode;
}

namespace round_clip {

// A clipping node that shows its children through a circle of the given
// diameter, centred on the node's position.
cocos2d::ClippingNode* create(float diameter);

}  // namespace round_clip

// A clipping node that shows its children inside a circle of the diameter
// around `centre` (anchor in the middle, cascading opacity).
cocos2d::ClippingNode* roundClip(float diameter, const cocos2d::Vec2& centre);
