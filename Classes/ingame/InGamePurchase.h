// Placeholder: buying a game without leaving it; records its calls until its subsystem builds the dialogs.
#pragma once

#include <vector>

#include "api/records/commerce.h"

namespace InGamePurchase {

// Offers the game's charge points over the running scene. UI thread.
void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed);

// What the last call asked for, and how many calls there were.
struct BuyGameRequest {
    std::vector<ptc::chargepoint_entity> chargepoints;
    bool membershipFlag = false;
    bool giftAllowed = false;
};
const BuyGameRequest& lastBuyGameRequest();
int buyGameRequestCount();

}  // namespace InGamePurchase
