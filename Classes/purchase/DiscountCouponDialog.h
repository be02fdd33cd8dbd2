// The coupon choice for one charge point: a row for buying without a
// coupon, then one row per coupon offer with its price and saving.
//
// Purchase mode buys at once with the picked row and handles the answer
// (success closes the dialog that opened it, or leaves the page; too little
// gold leads to a recharge; a VIP-only charge point offers the VIP page).
// Change mode buys nothing: it hands the choice back to the VIP purchase
// dialog by "update_buyvip_dialog_coupon" and closes.
#pragma once

#include "api/records/commerce.h"
#include "base/CCRefPtr.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class ZervaVirtualScene;
}  // namespace cocos2d

class DiscountCouponDialog : public Dialog {
public:
    static constexpr float kWidth = 1149;
    static constexpr float kHeight = 786;

    // Purchase mode; ownerDialog (may be null) is closed by a purchase.
    static DiscountCouponDialog* create(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint,
                                        Dialog* ownerDialog);
    // Change mode when changeMode is true.
    static DiscountCouponDialog* create(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint,
                                        bool changeMode);

    DiscountCouponDialog(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint, Dialog* ownerDialog);
    DiscountCouponDialog(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint, bool changeMode);
    ~DiscountCouponDialog() override;

    bool init() override;
    void onEnter() override;

    // Buys the charge point with gold behind the purchase call's waiting
    // dialog and handles the answer.
    void purchase(ptc::chargepoint_entity chargepoint);
    // The partner channels' recharge offer: the recharge page while the gold
    // still does not cover the price, else the purchase.
    void rechargeOrPurchase(ptc::chargepoint_entity chargepoint);

    bool isChangeMode() const { return changeMode; }
    cocos2d::ui::ListView* getList() const { return list; }

private:
    void pick(int couponIndex);
    void onPurchased(const ptc::chargepoint_entity& chargepoint, int ret, const std::string& msg);
    void closeOwner();

    bool changeMode = false;
    cocos2d::ui::Layout* contentPanel = nullptr;
    ptc::chargepoint_entity chargepoint;
    // Held until this dialog goes: the purchase's answer may close it.
    cocos2d::RefPtr<Dialog> ownerDialog;
    // The page this dialog was opened over; only compared, never used,
    // since the page may be gone when the answer comes.
    const void* openedOn = nullptr;
    cocos2d::ui::ListView* list = nullptr;
};
