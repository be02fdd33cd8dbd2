// What the purchase flows put into ptc::purchase_chargepoint and read back
// from its answer: the one place that knows which id a charge point is bought
// by, which coupon applies, what a gift carries and what a result code asks
// the caller to do. The dialogs that show the results build on this.
#pragma once

#include "api/records/calls_orders.h"

#include <string>
#include <vector>

namespace ptc {

class ChargepointPurchase {
public:
    enum class Currency { Gold, Coin };

    // How a caller treats the answer's "ret".
    enum class Outcome {
        Bought,          // 0
        BalanceTooLow,   // -108: offer a recharge (gold) or the tasks (coin)
        NeedsVip,        // 100000003: give up or open the VIP purchase
        GameNeedsVip,    // -600, -121, -120: buying the game with coin needs VIP
        LoginExpired,    // -1024: the result handler has opened the sign-in road
        Refused,         // anything else: "msg" in a toast
    };

    // The buy dialogs' routine: bought by "chargepoint_id" when above 0, else
    // by "id"; the charge point's chosen coupon when above 0.
    static purchase_chargepoint::request forPurchase(const chargepoint_entity& point, Currency currency);
    // The VIP and SVIP dialogs: always by "chargepoint_id", with gold, and the
    // coupon offer whose "gold" is the price charged ("less_gold" when above
    // 0, else "gold").
    static purchase_chargepoint::request forVipPeriod(const chargepoint_entity& point);
    // A trial given from the friend list: the first charge point with "gold"
    // and "id" above 0, else the first one.
    static purchase_chargepoint::request forFriendTrial(const std::vector<chargepoint_entity>& points,
                                                        int friendAccountId);
    // A confirmed gift to a friend.
    static purchase_chargepoint::request forGift(const chargepoint_entity& point, int friendAccountId);

    static Outcome outcomeOf(int ret);

    // The copy that the success event carries: the bought charge point with
    // the account's new VIP and SVIP ends (-1 when the answer had no account).
    static chargepoint_entity boughtChargepoint(const chargepoint_entity& point,
                                                const purchase_chargepoint::response& answer);

    // The statistics text of a purchase: "Gold-ChargepointID=12", with
    // "-IsGift" after it for a gift.
    static std::string statisticsText(const chargepoint_entity& point, Currency currency, bool gift);

    // The coupons that the purchase gave, or null when there are none (no
    // dialog is opened then).
    static const gain_coupon_entity* gainedCoupons(const purchase_chargepoint::response& answer);
};

}  // namespace ptc
