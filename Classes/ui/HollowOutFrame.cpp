/*
 * Draws the outline with four colour layers as children of a layout. init() builds them and runs
 * the first layout; after that, each size change stretches and places them again. The anchors set
 * in init() and the positions set in onSizeChanged() belong together and must change together.
 */
#include "ui/HollowOutFrame.h"

#include <new>

#include "2d/CCLayer.h"
#include "core/CreateNode.h"

using cocos2d::Vec2;

HollowOutFrame* HollowOutFrame::create() {
    return createNode<HollowOutFrame>();
}

bool HollowOutFrame::init() {
    if (!cocos2d::ui::Layout::init()) return false;
    const cocos2d::Color4B green(35, 170, 55, 255);
    top = cocos2d::LayerColor::create(green);
    bottom = cocos2d::LayerColor::create(green);
    left = cocos2d::LayerColor::create(green);
    right = cocos2d::LayerColor::create(green);
    // Anchors are honoured so every bar stays inside the frame.
    for (auto* bar : {top, bottom, left, right}) bar->setIgnoreAnchorPointForPosition(false);
    top->setAnchorPoint(Vec2(0, 1));
    bottom->setAnchorPoint(Vec2::ZERO);
    left->setAnchorPoint(Vec2::ZERO);
    right->setAnchorPoint(Vec2(1, 0));
    for (auto* bar : {top, bottom, left, right}) addChild(bar);
    onSizeChanged();
    return true;
}

void HollowOutFrame::onSizeChanged() {
    cocos2d::ui::Layout::onSizeChanged();
    // The size can change before init() has created the bars.
    if (!top) return;
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    top->setContentSize(cocos2d::Size(w, kThickness));
    top->setPosition(Vec2(0, h));
    bottom->setContentSize(cocos2d::Size(w, kThickness));
    bottom->setPosition(Vec2::ZERO);
    left->setContentSize(cocos2d::Size(kThickness, h));
    left->setPosition(Vec2::ZERO);
    right->setContentSize(cocos2d::Size(kThickness, h));
    // Anchored at its right edge, the bar covers x 196 to 200 in a frame 200 wide.
    right->setPosition(Vec2(w, 0));
}
