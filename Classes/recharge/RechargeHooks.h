// What the recharge pages and helpers call of the purchase subsystem, which
// stands above them: the purchase of a charge point and the dialog of the
// coupons a purchase gained. The purchase pages fill it at launch
// (registerPurchasePages()); while a hook is empty its step does nothing.
// UI thread.
#pragma once

#include <functional>
#include <string>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "api/records/messages.h"

namespace cocos2d {
class Node;
}

struct RechargeHooks {
    // (ret, ret == 0, msg, the whole answer)
    using PurchaseCallback = std::function<void(int, bool, std::string, ptc::purchase_chargepoint::response)>;

    // Buys the charge point with coins (useCoin) or gold behind a waiting
    // dialog on `parent` (null: the running scene), as
    // BuyGameDialog::purchaseChargepoint does.
    std::function<void(ptc::chargepoint_entity, cocos2d::Node* parent, bool useCoin, PurchaseCallback)>
        purchaseChargepoint;
    // Shows the coupons and cards a purchase has just gained.
    std::function<void(const ptc::gain_coupon_entity&)> showGainedCoupons;
};

RechargeHooks& rechargeHooks();
