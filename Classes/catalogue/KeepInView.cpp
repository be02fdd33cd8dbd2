/*
 * Scrolls a list just far enough to bring a focused tile into view. Both functions follow one
 * path: measure the tile in world coordinates, turn the distance to its target into a new content
 * offset, clamp that to the container's limits and start the animated scroll. A tile already in
 * view leaves the offset untouched.
 */
#include "catalogue/KeepInView.h"

#include <algorithm>

#include "core/NodeUtils.h"
#include "extension/CCScrollView.h"

namespace KeepInView {

namespace {

// The lower limit is applied last, so it wins if the limits cross: 5 between 10 and 0 gives 10.
float withinContent(float offset, float lowest, float highest) {
    return std::max(lowest, std::min(highest, offset));
}

}  // namespace

void keepInColumn(cocos2d::Node* tile, cocos2d::extension::ScrollView* list, const Band& band) {
    if (!tile || !list) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    const cocos2d::Vec2 offset = list->getContentOffset();
    float y = 0;
    if (frame.bottom <= band.low) {
        // With offset -300, bottom -20 and lowTarget 100 the new offset is -180: the content rises
        // 120 and the bottom edge lands on 100.
        y = offset.y - frame.bottom + band.lowTarget;
    } else if (frame.top >= band.high) {
        y = offset.y - (frame.bottom - band.highTarget);
    } else {
        return;
    }
    // The cast drops the fraction, so the list comes to rest on a whole offset.
    y = withinContent(static_cast<float>(static_cast<int>(y)), list->minContainerOffset().y,
                      list->maxContainerOffset().y);
    list->setContentOffset(cocos2d::Vec2(0, y), true);
}

void keepInRow(cocos2d::Node* tile, cocos2d::extension::ScrollView* row, float screenWidth) {
    if (!tile || !row) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(tile);
    const float x = row->getContentOffset().x;
    float moved = 0;
    if (frame.left < 0) {
        // With offset -500 and left -40 this gives -375, a shift of 125 that puts the left edge at
        // 85.
        moved = x - frame.left + 85;
    } else if (frame.right >= screenWidth) {
        moved = x - (frame.right - 1830);
    } else {
        return;
    }
    moved = withinContent(static_cast<float>(static_cast<int>(moved)), row->minContainerOffset().x,
                          row->maxContainerOffset().x);
    row->setContentOffset(cocos2d::Vec2(moved, 0), true);
}

}  // namespace KeepInView
