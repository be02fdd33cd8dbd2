// Placeholder: buying a game without leaving it.
#include "ingame/InGamePurchase.h"

#include <utility>

namespace InGamePurchase {
namespace {
BuyGameRequest lastRequest;
int requestCount = 0;
std::vector<ptc::chargepoint_entity> shortages;
}  // namespace

void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed) {
    lastRequest = {std::move(chargepoints), membershipFlag, giftAllowed};
    ++requestCount;
}

const BuyGameRequest& lastBuyGameRequest() { return lastRequest; }

int buyGameRequestCount() { return requestCount; }

void showGoldShortage(ptc::chargepoint_entity chargepoint) { shortages.push_back(std::move(chargepoint)); }

const std::vector<ptc::chargepoint_entity>& goldShortages() { return shortages; }

}  // namespace InGamePurchase
