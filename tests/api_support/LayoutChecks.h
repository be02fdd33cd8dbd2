// Where a page's parts stand on the screen, as the user sees them: a node's
// rect inside its plate, two nodes clear of each other.
#pragma once

#include <gtest/gtest.h>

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

}  // namespace webapi_test
