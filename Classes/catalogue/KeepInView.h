#pragma once

namespace cocos2d {
class Node;
namespace extension {
class ScrollView;
}
}  // namespace cocos2d

// Scrolls a list so that the tile that took the focus stands where the user
// sees it. The move is animated and never leaves the list's content.
namespace KeepInView {

// A vertical list's band of the screen: a tile whose bottom edge is at or
// below `low` comes up until its bottom edge stands at `lowTarget`; one whose
// top edge is at or above `high` comes down until its bottom edge stands at
// `highTarget`.
struct Band {
    float low;
    float lowTarget;
    float high;
    float highTarget;
};

void keepInColumn(cocos2d::Node* tile, cocos2d::extension::ScrollView* list, const Band& band);

// A horizontal row across the screen: a tile that starts left of the screen
// comes in until its left edge stands at 85, one that ends at or beyond the
// right edge (`screenWidth`) until its right edge stands at 1830.
void keepInRow(cocos2d::Node* tile, cocos2d::extension::ScrollView* row, float screenWidth);

}  // namespace KeepInView
