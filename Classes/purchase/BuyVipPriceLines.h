// The price lines of the VIP purchase dialog, under its cards: the price
// before discount, the discount and what is paid, each with a gold coin, a
// line between the discount and the sum, and the coupon in use beside the
// discount.
#pragma once

#include "api/records/commerce.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class BuyVipPriceLines {
public:
    void build(cocos2d::Node* panel);
    // The prices of the term; the coupon line only where one is offered.
    void show(const ptc::chargepoint_entity& point, bool couponOffered);

    cocos2d::ui::Text* originPrice() const { return originPriceText; }
    cocos2d::ui::Text* discount() const { return discountText; }
    cocos2d::ui::Text* pay() const { return payText; }
    cocos2d::ui::Text* coupon() const { return couponText; }

private:
    cocos2d::ui::Text* originPriceText = nullptr;
    cocos2d::ui::Text* discountText = nullptr;
    cocos2d::ui::Text* payText = nullptr;
    cocos2d::ui::Text* couponText = nullptr;
};
