// Using one of the user's cards or coupons: the state checks with their
// toasts, the routing by the number of games the coupon names and by its
// sub-type (a confirmation and the exchange, or the word that the player
// owns the coupon's game already; a game's detail page, the VIP page, the
// extras the coupon buys, or a plain message), and the exchange
// and extras requests. It runs on behalf of a host, the node whose list the
// coupon was picked from; the hosts differ only in the three settings.
#pragma once

#include <functional>
#include <vector>

#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "core/LivenessToken.h"

namespace cocos2d {
class Node;
}

// Announced after every successful exchange.
extern const char* const EXCHANGE_SUCCESS_ACTION;

class CouponUseFlow {
public:
    struct Settings {
        // On: each state check applies only when the record carries its
        // field (the gained-coupons dialog's records may leave them out).
        bool statesOnlyWhenPresent = false;
        // Runs after the success toast; empty: "exchange_success_action" is
        // dispatched.
        std::function<void()> onExchanged;
        // Runs when the message of sub-type 6 is shown (the dialog host
        // closes itself under it); empty: nothing.
        std::function<void()> onMessageShown;
    };

    // The host must outlive the flow (the flow is one of its members).
    // The cards-and-coupons list's settings.
    explicit CouponUseFlow(cocos2d::Node* host);
    CouponUseFlow(cocos2d::Node* host, Settings settings);
    ~CouponUseFlow() { life.end(); }
    CouponUseFlow(const CouponUseFlow&) = delete;
    CouponUseFlow& operator=(const CouponUseFlow&) = delete;

    void useCardTick(ptc::coupon_entity coupon);
    // A coupon for one game asks the service first whether the player owns
    // that game: then it says so, and offers no use that would give nothing.
    // When the service cannot tell, the use is offered as ever; the exchange
    // itself has the last word.
    void confirmUnlessOwned(ptc::coupon_entity coupon);
    void showUseCardDialog(ptc::coupon_entity coupon);
    // A game id of -1 or 0 names no game: the request leaves game_id out.
    void exchangeCoupon(int userCouponId, int gameId);
    void getModListByCoupon(ptc::coupon_entity coupon);

    const std::vector<ptc::mod_entity>& getModList() const { return modList; }

    // Pushes the save market at the extra's game and price point. The
    // market is the saves' page, opened by its action number.
    static void openSaveMarket(const ptc::mod_entity& mod);

private:
    void showMessage();

    cocos2d::Node* host;
    Settings settings;
    std::vector<ptc::mod_entity> modList;
    LivenessToken life;
};
