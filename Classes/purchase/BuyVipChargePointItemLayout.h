// The card of one VIP or SVIP term in the in-game VIP purchase dialog: its
// name, the reduced gold price, the undiscounted one struck through and the
// coupon badge.
#pragma once

#include "api/records/commerce.h"
#include "purchase/ChargePointCard.h"
#include "ui/WidgetsForward.h"

class BuyVipChargePointItemLayout : public ChargePointCard {
public:
    static constexpr float kWidth = 254;
    static constexpr float kHeight = 234;

    static BuyVipChargePointItemLayout* create();
    ~BuyVipChargePointItemLayout() override;
    bool init() override;

    void setChargepoint(ptc::chargepoint_entity chargepoint);

    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::RichText* getPriceLine() const { return priceLine; }
    cocos2d::ui::Text* getOriginalPrice() const { return originalPrice; }
    cocos2d::ui::Layout* getStrikeLine() const { return strikeLine; }
    cocos2d::ui::ImageView* getCouponBadge() const { return couponBadge; }

protected:
    friend struct CreateNodeAccess;
    BuyVipChargePointItemLayout();

private:
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::RichText* priceLine = nullptr;
    cocos2d::ui::Text* originalPrice = nullptr;
    cocos2d::ui::Layout* strikeLine = nullptr;
    cocos2d::ui::ImageView* couponBadge = nullptr;
};
