/*
 * Declares a layout that outlines its own area and refits the outline whenever its size changes.
 */
#pragma once

#include "ui/UILayout.h"

namespace cocos2d {
class LayerColor;
}

// A green rectangular outline: four 4-pixel bars inside the frame's edges.
class HollowOutFrame : public cocos2d::ui::Layout {
public:
    static constexpr float kThickness = 4;

    static HollowOutFrame* create();
    bool init() override;
    void onSizeChanged() override;

    cocos2d::LayerColor* getTopBar() const { return top; }
    cocos2d::LayerColor* getBottomBar() const { return bottom; }
    cocos2d::LayerColor* getLeftBar() const { return left; }
    cocos2d::LayerColor* getRightBar() const { return right; }

private:
    // The bars are owned as children of the frame; these pointers merely refer to them and are
    // null until init() has run.
    cocos2d::LayerColor* top = nullptr;
    cocos2d::LayerColor* bottom = nullptr;
    cocos2d::LayerColor* left = nullptr;
    cocos2d::LayerColor* right = nullptr;
};
