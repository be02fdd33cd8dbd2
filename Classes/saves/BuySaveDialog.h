#pragma once

#include "api/records/catalogue.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

// The confirmation of a save serial's purchase: its cover and name, the
// user's gold, the price and, for a coupon sale, the full price, the saving
// and the coupon choice. The opener attaches the purchase to `buyButton`.
class BuySaveDialog : public Dialog {
public:
    static constexpr float kWidth = 1149;
    static constexpr float kHeight = 786;

    static BuySaveDialog* create(ptc::serial_entity serial);
    ~BuySaveDialog() override;
    bool init() override;

    // A coupon sale: "coupon" exactly, with offers to choose from.
    static bool sellsByCoupon(const ptc::chargepoint_entity& chargepoint);

    cocos2d::ui::Button* buyButton = nullptr;

    const ptc::serial_entity& getSerial() const { return serial; }
    cocos2d::ui::Layout* getContentLayout() const { return contentLayout; }
    cocos2d::ui::Button* getCouponButton() const { return couponButton; }
    cocos2d::Node* getPriceLine() const { return priceLine; }

private:
    friend struct CreateNodeAccess;
    explicit BuySaveDialog(ptc::serial_entity given) : Dialog(nullptr), serial(std::move(given)) {}
    // The pieces that init builds.
    void addCouponOffer(const ptc::chargepoint_entity& chargepoint, cocos2d::Node* price);

    void openCouponChoice();

    ptc::serial_entity serial;
    AnyImageView* coverImage = nullptr;
    cocos2d::ui::Layout* contentLayout = nullptr;
    cocos2d::ui::Button* couponButton = nullptr;
    cocos2d::Node* priceLine = nullptr;
};
