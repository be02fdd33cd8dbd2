// Buying play time for an arena game from its hall: the offer of the game's
// price points, the membership check before a coin purchase (with its VIP or
// SVIP prompt), the purchase, and its answer: success clears the hall's
// expiry, a shortage offers tasks (coins) or a recharge (gold), and the
// server's membership refusal leads to the membership page. The halls differ
// only in their analytics names and in which channels recharge directly.
#pragma once

#include <functional>
#include <string>

#include "api/records/catalogue.h"
#include "api/records/commerce.h"
#include "core/LivenessToken.h"

namespace cocos2d {
class Node;
}
class Dialog;

class ArenaPlayTimePurchase {
public:
    static constexpr int kPurchaseAction = 74;
    static constexpr int kBuyDialogAction = 75;
    static constexpr int kNotEnoughMoney = -108;
    static constexpr int kRefusedWithVipOffer = 100000003;
    // The game list that a purchase puts out of date.
    static constexpr int kPlayTimeCategory = 8;

    struct Options {
        const char* vipEvent;
        const char* svipEvent;
        // Whether a gold shortage leaves the hall for the recharge page
        // rather than showing the not-enough-money dialog over it.
        std::function<bool()> rechargesDirectly;
    };
    // The arena hall's names and channel test.
    static Options arenaHall();
    // The card arena hall's.
    static Options cardHall();

    // hall: where the prompts go; game: its record, whose expiry a purchase
    // clears. Both outlive this object.
    ArenaPlayTimePurchase(cocos2d::Node* hall, ptc::game_entity* game, Options options);

    // The price points of the game to choose from, or a toast when the game
    // cannot be bought.
    void open();
    void onChargepointChosen(ptc::chargepoint_entity chargepoint, bool payWithGold);
    void onPurchaseResult(const ptc::chargepoint_entity& chargepoint, bool payWithGold, int ret,
                          const std::string& msg);
    void buyMembership();
    void onShortageAction(const ptc::chargepoint_entity& chargepoint, bool payWithGold);

    // "Gold-Month", "Coin-Week", "Coin-Day": what the purchase statistic says.
    static std::string purchaseText(const ptc::chargepoint_entity& chargepoint, bool payWithGold);

private:
    cocos2d::Node* hall;
    ptc::game_entity* game;
    Options options;
    LivenessToken alive;
};
