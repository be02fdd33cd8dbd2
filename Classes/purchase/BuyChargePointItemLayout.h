// The card of one charge point of play time or a package: its name, term,
// price in gold or coins, the undiscounted price struck through and the
// coupon badge. The owner registers the click; the card only looks
// enlarged while pressed or focused.
#pragma once

#include "api/records/commerce.h"
#include "purchase/ChargePointCard.h"
#include "ui/WidgetsForward.h"

class BuyChargePointItemLayout : public ChargePointCard {
public:
    static constexpr float kWidth = 330;
    static constexpr float kHeight = 272;

    static BuyChargePointItemLayout* create();
    // A card filled with the charge point, tagged and standing at (0, 138)
    // in a cell of its own (the card's parent) of cellWidth x 410 with the
    // same tag, as the purchase dialogs' rows hold them. The owner adds the
    // click listener and the cell to its row.
    static BuyChargePointItemLayout* createInCell(float cellWidth, int tag, ptc::chargepoint_entity chargepoint,
                                                  bool useGold);
    ~BuyChargePointItemLayout() override;
    bool init() override;

    // Fills the card once: useGold prices it in gold (the reduced price when
    // above 0), else in coins; showOriginalPrice lets the undiscounted price
    // show where it differs.
    void setChargepoint(ptc::chargepoint_entity chargepoint, bool useGold, bool showOriginalPrice);

    cocos2d::ui::Text* getTitle() const { return title; }
    cocos2d::ui::Text* getTerm() const { return term; }
    cocos2d::ui::Text* getOriginalPrice() const { return originalPrice; }
    cocos2d::ui::Layout* getStrikeLine() const { return strikeLine; }
    cocos2d::ui::RichText* getPriceLine() const { return priceLine; }
    cocos2d::ui::ImageView* getCouponBadge() const { return couponBadge; }
    cocos2d::ui::Scale9Sprite* getBackground() const { return background; }

protected:
    friend struct CreateNodeAccess;
    BuyChargePointItemLayout();

private:
    cocos2d::ui::Text* title = nullptr;
    cocos2d::ui::Text* term = nullptr;
    cocos2d::ui::Text* originalPrice = nullptr;
    cocos2d::ui::Layout* strikeLine = nullptr;
    cocos2d::ui::RichText* priceLine = nullptr;
    cocos2d::ui::ImageView* couponBadge = nullptr;
};
