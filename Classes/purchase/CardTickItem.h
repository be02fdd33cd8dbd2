// One row of the cards-and-coupons list: picture, title, description, the
// expiry (or, for a used coupon, what it bought), the new flag and either the
// arrow of a usable coupon or its state over a grey picture.
#pragma once

#include "api/records/commerce.h"
#include "ui/UILayout.h"

class AnyImageView;
namespace cocos2d {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace cocos2d

class CardTickItem : public cocos2d::ui::Layout {
public:
    static CardTickItem* create();
    ~CardTickItem() override = default;
    bool init() override;

    void setData(ptc::coupon_entity coupon);

    cocos2d::ui::Text* getTitleText() const { return titleText; }
    cocos2d::ui::Text* getDescText() const { return descText; }
    cocos2d::ui::Text* getStateText() const { return stateText; }
    cocos2d::ui::Text* getTimeText() const { return timeText; }
    cocos2d::ui::ImageView* getFocusFrame() const { return focusFrame; }
    cocos2d::ui::ImageView* getArrow() const { return arrow; }
    cocos2d::ui::ImageView* getNewFlag() const { return newFlag; }
    AnyImageView* getGreyPicture() const { return greyPicture; }
    AnyImageView* getPicture() const { return picture; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    CardTickItem() = default;

    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* pressedBackground = nullptr;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* descText = nullptr;
    cocos2d::ui::Text* stateText = nullptr;
    cocos2d::ui::Text* timeText = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;
    cocos2d::ui::ImageView* arrow = nullptr;
    cocos2d::ui::ImageView* newFlag = nullptr;
    AnyImageView* greyPicture = nullptr;
    AnyImageView* picture = nullptr;
};
