// Buying a game or play time for the game being played without leaving it,
// and what can go wrong on the way: too few coins or gold, a game that needs
// a membership, a wish to recharge. Also the battle rematch, which first
// asks whether the user's play time for the battle game has run out.
//
// The functions keep no state: each dialog's buttons hold copies of the
// charge point and of the flags they need. UI thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "api/records/commerce.h"

class GameSceneParam;

namespace InGamePurchase {

// Purchase answers told apart here.
constexpr int kNotEnoughMoney = -108;
constexpr int kRefusedWithVipOffer = 100000003;
// A coin purchase that needs a membership.
bool needsMembership(int code);

// Offers the game's charge points over the running scene; the choice is
// bought with buyChargepoint. membershipFlag goes unchanged to the VIP/SVIP
// dialog should the server ask for a membership (true: SVIP only);
// giftAllowed to the buy-game dialog.
void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed);

// Buys the charge point with gold or coins once the local balance covers
// its price (an equal balance does); otherwise the shortage flow of that
// currency opens and nothing is sent.
void buyChargepoint(ptc::chargepoint_entity chargepoint, bool useGold, bool membershipFlag);

// "Gold-Month", "Coin-Week", "Gold-Day": the currency and the period the
// charge point buys, as the purchase is reported.
std::string purchaseActionText(const ptc::chargepoint_entity& chargepoint, bool useGold);

// The gold does not cover the charge point: the in-game payment dialog for
// the missing gold, or on partner and English channels a prompt that leaves
// the game for the recharge page.
void showGoldShortage(ptc::chargepoint_entity chargepoint);
// The coins do not cover it: a prompt that offers to pay with gold.
void showCoinShortage(ptc::chargepoint_entity chargepoint);

// What a purchase answer leads to (the purchase call itself has shown the
// server's message for a refusal).
void onGoldPurchaseResult(ptc::chargepoint_entity chargepoint, int code, bool ok, const std::string& msg);
void onCoinPurchaseResult(ptc::chargepoint_entity chargepoint, bool membershipFlag, int code, bool ok,
                          const std::string& msg);

// Pushes the recharge page: the plain one on partner, English and
// "morvish" channels, else the one preset to the charge point.
void openRecharge(const ptc::chargepoint_entity& chargepoint);

// Asks whether the battle game's play time has run out: if so (in a room
// of type 0) the user is offered to buy it; otherwise the game is left,
// `onLeave` runs and the battle is queued for again.
void requestRematch(GameSceneParam param, std::function<void()> onLeave);

// The regions a rematch of the game queues on: the user's arena-server
// preference ("3,5"; a piece that is no number is id 0), or without one
// every region that serves the battle game; only regions of the region list
// whose last measured bandwidth is at least kRematchMinKbps.
constexpr int kRematchMinKbps = 3072;
std::vector<int> rematchServerIds(int gameId);

// Queues for the battle again; a toast when no region is fast enough.
void rejoinQueueForRematch(const GameSceneParam& param, int gameId);

}  // namespace InGamePurchase
