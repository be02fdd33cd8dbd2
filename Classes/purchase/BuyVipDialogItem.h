// The card of one VIP or SVIP term in the VIP purchase dialog: its name
// and, for terms of a month or more, the price per month in gold.
#pragma once

#include "api/records/commerce.h"
#include "purchase/ChargePointCard.h"
#include "ui/WidgetsForward.h"

class BuyVipDialogItem : public ChargePointCard {
public:
    static constexpr float kWidth = 254;
    static constexpr float kHeight = 193;

    static BuyVipDialogItem* create();
    ~BuyVipDialogItem() override;
    bool init() override;

    void setChargepoint(ptc::chargepoint_entity chargepoint);

    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::ImageView* getSeparator() const { return separator; }
    cocos2d::ui::Layout* getPriceRow() const { return priceRow; }
    cocos2d::ui::Text* getPrice() const { return price; }
    cocos2d::ui::ImageView* getCouponBadge() const { return couponBadge; }

protected:
    friend struct CreateNodeAccess;
    BuyVipDialogItem();

private:
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Layout* priceRow = nullptr;
    cocos2d::ui::ImageView* couponBadge = nullptr;
    cocos2d::ui::Text* price = nullptr;
    cocos2d::ui::ImageView* currencyIcon = nullptr;
    cocos2d::ui::Text* perMonth = nullptr;
};
