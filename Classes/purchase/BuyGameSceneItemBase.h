// What every entry of the buy-game page shares: the purchase with gold and
// the roads a purchase answer leads on to (too little money, a charge point
// for members only, a point card to use at once).
//
// The handlers of these roads hold the entry (and the dialog they close)
// retained and touch it only while it is still on the stage, so an answer
// that comes after the user left the page finds nothing freed.
#pragma once

#include <string>

#include "api/records/calls_orders.h"
#include "api/records/commerce.h"
#include "ui/UILayout.h"

class BuyGameSceneItemBase : public cocos2d::ui::Layout {
public:
    static constexpr const char* kReloadEvent = "UPDATE_BUYGAMESCENE_INFO";
    // The user's own games, whose list a purchase makes stale.
    static constexpr int kOwnGamesCategory = 8;
    static constexpr int kResultTooLittleMoney = -108;
    static constexpr int kResultVipOnly = 100000003;

    bool init() override;

    // Buys with gold when the balance covers the price, else leads to a
    // recharge.
    void buyWithGold(ptc::chargepoint_entity chargepoint);
    // The purchase itself; only buyWithGold calls it, always with gold.
    void purchase(ptc::chargepoint_entity chargepoint, bool byGold);
    // Where a charge point the gold does not cover is paid instead: the
    // not-enough-money dialog, or the recharge page on the partner builds.
    static void leadToRecharge(const ptc::chargepoint_entity& chargepoint);
    // Puts the point card of that id on the account.
    static void usePointCard(int pointCardId);

    // The money is short (-108): what the channel offers instead. paidWithCoins
    // tells which balance fell short; the not-enough-money dialog stands over
    // `noMoneyParent`.
    void showTooLittleMoney(const ptc::chargepoint_entity& chargepoint, bool paidWithCoins,
                            cocos2d::Node* noMoneyParent);
    // The charge point is for members only (100000003): the server's message
    // with the way to the membership page, over `parent`.
    static void showVipRequired(const std::string& message, cocos2d::Node* parent);
    // After any purchase: the user's own games load again when next shown.
    static void markOwnGamesStale();
    // Where the purchase roads' dialogs stand.
    static cocos2d::Node* runningScene();

protected:
    BuyGameSceneItemBase() = default;

private:
    // The offer to pay a coin price with gold instead.
    void offerGold(const ptc::chargepoint_entity& adjusted);
};
