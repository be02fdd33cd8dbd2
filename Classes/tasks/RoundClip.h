#pragma once

namespace cocos2d {
class ClippingNode;
}

namespace round_clip {

// A clipping node that shows its children through a circle of the given
// diameter, centred on the node's position.
cocos2d::ClippingNode* create(float diameter);

}  // namespace round_clip
