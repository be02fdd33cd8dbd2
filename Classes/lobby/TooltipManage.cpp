/*
 * Lays tooltips out on a screen of 1920 by 1080 points and keeps the list of those shown. A
 * tooltip enters the list in the same step that makes it a child of the owner, and removeAll takes
 * it out of both. Free places are found by comparing a candidate cell with the present world
 * frames of the listed tooltips, so one that was dragged away frees its old place.
 */
#include "lobby/TooltipManage.h"

#include <algorithm>

#include "ui/UIWidget.h"

namespace {

constexpr float kScreenWidth = 1920;
constexpr float kScreenHeight = 1080;
constexpr float kMargin = 50;

// Frames that only share an edge do not overlap, so neighbouring cells can both be used.
bool overlaps(const cocos2d::Rect& a, const cocos2d::Rect& b) {
    const float width = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float height = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return width > 0 && height > 0;
}

cocos2d::Rect worldFrame(cocos2d::ui::Widget* widget) {
    const cocos2d::Size size = widget->getContentSize();
    const cocos2d::Vec2 origin = widget->convertToWorldSpace(cocos2d::Vec2::ZERO);
    return cocos2d::Rect(origin.x, origin.y, size.width, size.height);
}

}  // namespace

cocos2d::ui::Widget* TooltipManage::find(const std::string& name) const {
    for (cocos2d::ui::Widget* tooltip : tooltips) {
        if (tooltip->getName() == name) return tooltip;
    }
    return nullptr;
}

void TooltipManage::add(cocos2d::ui::Widget* tooltip) {
    if (!tooltip || !owner) return;
    const cocos2d::Size size = tooltip->getContentSize();
    if (tooltips.empty()) {
        tooltip->setAnchorPoint({1, 1});
        tooltip->setPosition({kScreenWidth - kMargin, kScreenHeight - kMargin});
        owner->addChild(tooltip);
        tooltips.push_back(tooltip);
        return;
    }
    const float w = size.width + 2 * kMargin;
    const float h = size.height + 2 * kMargin;
    // A 200 by 90 tooltip needs a 300 by 190 cell. The first cell, at (1620, 890), meets a tooltip
    // in the corner; the next one down, at (1620, 700), is free and puts the top right corner at
    // (1870, 840).
    for (float x = kScreenWidth - w; x > 0; x -= w) {
        for (float y = kScreenHeight - h; y > 0; y -= h) {
            const cocos2d::Rect cell(x, y, w, h);
            bool free = true;
            for (cocos2d::ui::Widget* shown : tooltips) {
                if (overlaps(cell, worldFrame(shown))) {
                    free = false;
                    break;
                }
            }
            if (!free) continue;
            tooltip->setAnchorPoint({1, 1});
            tooltip->setPosition({x + kMargin + size.width, y + kMargin + size.height});
            owner->addChild(tooltip);
            tooltips.push_back(tooltip);
            return;
        }
    }
}

void TooltipManage::removeAll() {
    for (cocos2d::ui::Widget* tooltip : tooltips) {
        // A tooltip may be removed from inside its own click handler: it is
        // freed at the end of the frame, not under the handler.
        tooltip->retain();
        tooltip->removeFromParent();
        tooltip->autorelease();
    }
    // The list holds plain pointers, which must not outlive the removed widgets.
    tooltips.clear();
}
