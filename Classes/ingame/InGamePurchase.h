// Placeholder: buying a game, gold or a rematch without leaving it; records its calls until its subsystem builds the dialogs.
#pragma once

#include <functional>
#include <vector>

#include "api/records/commerce.h"

class GameSceneParam;

namespace InGamePurchase {

// Offers the game's charge points over the running scene. UI thread.
void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed);

// The gold does not cover the charge point while a game runs: the in-game
// prompt that offers a recharge without leaving the game. UI thread.
void showGoldShortage(ptc::chargepoint_entity chargepoint);
const std::vector<ptc::chargepoint_entity>& goldShortages();

// Queues the battle's players for another round; `onLeave` runs when the
// game is left for it.
void requestRematch(const GameSceneParam& param, std::function<void()> onLeave);
int rematchRequestCount();
// Runs the last rematch's `onLeave`, as leaving the game for it would.
void leaveForRematch();

// What the last call asked for, and how many calls there were.
struct BuyGameRequest {
    std::vector<ptc::chargepoint_entity> chargepoints;
    bool membershipFlag = false;
    bool giftAllowed = false;
};
const BuyGameRequest& lastBuyGameRequest();
int buyGameRequestCount();

}  // namespace InGamePurchase
