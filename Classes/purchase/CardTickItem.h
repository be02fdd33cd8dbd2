// One row of the cards-and-coupons list: picture, title, description, the
// expiry (or, for a used coupon, what it bought), the new flag and either the
// arrow of a usable coupon or its state over a grey picture.
#pragma once

#include "api/records/commerce.h"
#include "recharge/CouponRowParts.h"
#include "ui/UILayout.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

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
    cocos2d::ui::ImageView* getFocusFrame() const { return look.focusFrame; }
    cocos2d::ui::ImageView* getArrow() const { return arrow; }
    cocos2d::ui::ImageView* getNewFlag() const { return newFlag; }
    AnyImageView* getGreyPicture() const { return look.greyPicture; }
    AnyImageView* getPicture() const { return look.picture; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    friend struct CreateNodeAccess;
    CardTickItem() = default;

    coupon_rows::RowLook look;
    cocos2d::ui::Text* titleText = nullptr;
    cocos2d::ui::Text* descText = nullptr;
    cocos2d::ui::Text* stateText = nullptr;
    cocos2d::ui::Text* timeText = nullptr;
    cocos2d::ui::ImageView* arrow = nullptr;
    cocos2d::ui::ImageView* newFlag = nullptr;
};
