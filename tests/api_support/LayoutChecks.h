// Where a page's parts stand on the screen, as the user sees them: a node's
// rect inside its plate, two nodes clear of each other.
#pragma once

#include <gtest/gtest.h>

#include "core/NodeUtils.h"
#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace webapi_test {

// The rect a node covers in design coordinates, its scale and its parents'
// included.
cocos2d::Rect screenRect(const cocos2d::Node* node);
// The inner node lies wholly inside the outer one (half a point of slack).
::testing::AssertionResult standsInside(const cocos2d::Node* inner, const cocos2d::Node* outer);
// The two nodes share no area.
::testing::AssertionResult standApart(const cocos2d::Node* a, const cocos2d::Node* b);
// Two world frames share some area (touching edges share none); exact, with
// no slack, for frames read as they are.
inline bool framesOverlap(const WorldFrame& a, const WorldFrame& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

}  // namespace webapi_test
