#pragma once

#include <string>

#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

// An entry of the detail page's right-hand column: icon, title and an
// optional arrow above a separator; the owner puts its content below the
// separator and then sets the height the content needs.
class GameDetailNormalRightBtn : public cocos2d::ui::Layout {
public:
    static constexpr float kWidth = 393;
    static constexpr float kDefaultHeight = 140;

    // An empty normal arrow name makes an entry without an arrow.
    static GameDetailNormalRightBtn* create(std::string icon, std::string title, std::string normalArrow,
                                            std::string pressedArrow);

    bool init() override;
    void setHeight(int height);

    cocos2d::ui::ImageView* getHighlight() const { return highlight; }
    cocos2d::ui::ImageView* getIcon() const { return icon; }
    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::ImageView* getArrow() const { return arrow; }
    cocos2d::ui::Layout* getSeparator() const { return separator; }

protected:
    friend struct CreateNodeAccess;
    GameDetailNormalRightBtn(std::string iconName, std::string titleText, std::string normalArrow,
                             std::string pressedArrow);
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void placeHeader(float height);

    cocos2d::ui::Layout* separator = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
    cocos2d::ui::ImageView* icon = nullptr;
    cocos2d::ui::Text* title = nullptr;
    std::string iconName;
    std::string titleText;
    std::string normalArrow;
    std::string pressedArrow;
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::ImageView* arrow = nullptr;
};
