#pragma once

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Sprite;
}  // namespace cocos2d

// The drop-down button of the feedback page: the chosen type and an arrow
// on an input-style background that turns green while pressed or focused.
class FeedBackButton : public cocos2d::ui::Layout {
public:
    static FeedBackButton* create();
    ~FeedBackButton() override;

    bool init() override;
    // The button becomes width x 75; the arrow and both backgrounds follow.
    void setWidth(int width);

    cocos2d::ui::Text* getLabel() const { return label; }
    cocos2d::ui::Scale9Sprite* getNormalBackground() const { return normalBackground; }
    cocos2d::ui::Scale9Sprite* getSelectedBackground() const { return selectedBackground; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    friend struct CreateNodeAccess;
    FeedBackButton() = default;

    cocos2d::Sprite* arrow = nullptr;
    cocos2d::ui::Text* label = nullptr;
    cocos2d::ui::Scale9Sprite* normalBackground = nullptr;
    cocos2d::ui::Scale9Sprite* selectedBackground = nullptr;
};
