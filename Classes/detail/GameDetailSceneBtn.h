#pragma once

#include <string>

#include "ui/UIButton.h"
#include "ui/WidgetsForward.h"

// A large side button of the detail page (420 x 110): title, grey sub-text,
// an icon in its lower right corner that follows the press state, and a lock
// mask. A locked button still takes focus and presses; its owner's handler
// refuses.
class GameDetailSceneBtn : public cocos2d::ui::Button {
public:
    static constexpr float kWidth = 420;
    static constexpr float kHeight = 110;

    static GameDetailSceneBtn* create(std::string title, std::string normalIcon, std::string pressedIcon);

    bool init() override;

    void setSubText(std::string text);
    const std::string& getSubText() const { return subText; }
    // One icon for both states from now on.
    void setIcon(std::string name);
    void setLocked(bool locked);
    bool isLocked() const { return locked; }

    cocos2d::ui::Text* getTitleLabel() const { return titleLabel; }
    cocos2d::ui::Text* getSubTextLabel() const { return subTextLabel; }
    cocos2d::ui::ImageView* getIconView() const { return iconView; }
    cocos2d::ui::ImageView* getLockMask() const { return lockMask; }

protected:
    friend struct CreateNodeAccess;
    GameDetailSceneBtn(std::string title, std::string normalIcon, std::string pressedIcon);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    bool locked = false;
    cocos2d::ui::ImageView* lockMask = nullptr;
    cocos2d::ui::ImageView* iconView = nullptr;
    std::string title;
    std::string subText;
    std::string normalIcon;
    std::string pressedIcon;
    cocos2d::ui::Text* subTextLabel = nullptr;
    cocos2d::ui::Text* titleLabel = nullptr;
};
