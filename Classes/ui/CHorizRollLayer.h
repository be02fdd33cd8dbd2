#pragma once

#include <string>

#include "ui/HorizRollItem.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class EventListenerKeyboard;
} // namespace cocos2d

// One settings row: title and subtitle on the left, and a value picker that
// rolls between the options with arrows, swipes, arrow keys or the d-pad.
// A change is reported as the turn begins, not when its roll has ended: the
// player sees his choice at his click, and a client ended during the roll
// keeps it.
class CHorizRollLayer : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 1401;
    static constexpr float kHeight = 118;
    static constexpr float kSwipeDistance = 200;

    static CHorizRollLayer* create();

    ~CHorizRollLayer() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void setItem(HorizRollItem* item);
    void scrollTo(int index);
    void showPrevious();
    void showNext();

    cocos2d::ui::PageView* getPageView() const { return pageView; }
    cocos2d::ui::Button* getLeftButton() const { return leftButton; }
    cocos2d::ui::Button* getRightButton() const { return rightButton; }
    const std::string& getLeftImage() const { return leftImage; }
    const std::string& getRightImage() const { return rightImage; }
    cocos2d::ui::Scale9Sprite* getBackground() const { return background; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override { onPressStateChangedToNormal(); }

private:
    void refreshArrows();
    void setArrow(cocos2d::ui::Button* button, std::string& shown, const char* frame);
    void onKey(int key);
    // The change callback, once for each index the row turns to.
    void report(int index);

    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* subtitle = nullptr;
    cocos2d::ui::Button* leftButton = nullptr;
    cocos2d::ui::Button* rightButton = nullptr;
    cocos2d::ui::PageView* pageView = nullptr;
    cocos2d::ui::Scale9Sprite* background = nullptr;
    HorizRollItem::ChangeCallback changeCallback;
    HorizRollItem* item = nullptr;
    int reportedIndex = -1; // the last index reported, or the one the record put up
    cocos2d::EventListenerKeyboard* keyboardListener = nullptr;
    std::string leftImage;
    std::string rightImage;
};
