#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// A general 303 x 128 button with a title, a lock and a red point, for the
// pages of other subsystems (arena halls, ninja pages). Masked, it shows the
// disabled picture and a dimmed title but still takes focus and presses.
class GameDetailMaskBtn : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 303;
    static constexpr float kHeight = 128;
    static constexpr float kLockGap = 8;

    static GameDetailMaskBtn* create();

    bool init() override;

    void setTitle(const std::string& title);
    std::string getTitle() const;
    void setMasked(bool masked);
    bool isMasked() const { return masked; }
    void setRedPointVisible(bool visible);
    // A page that sets these buttons in a row of other buttons gives them
    // the row's size: the plate, the title and the lock follow, the red
    // point keeps its place from the top right corner.
    void setPlateSize(const cocos2d::Size& size);

    // The names the arena and ninja pages use for the same operations.
    void setRedDot(bool visible) { setRedPointVisible(visible); }
    void setDisenable(bool masked) { setMasked(masked); }
    bool isDisenable() const { return isMasked(); }

    cocos2d::ui::ImageView* getBackground() const { return background; }
    cocos2d::ui::ImageView* getLock() const { return lock; }
    cocos2d::ui::ImageView* getRedPoint() const { return redPoint; }
    cocos2d::ui::Text* getTitleText() const { return title; }

protected:
    friend struct CreateNodeAccess;
    GameDetailMaskBtn() = default;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void placeLock();

    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* lock = nullptr;
    cocos2d::ui::ImageView* redPoint = nullptr;
    cocos2d::ui::Text* title = nullptr;
    bool masked = false;
};
