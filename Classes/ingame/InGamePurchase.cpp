// Placeholder: buying a game without leaving it.
#include "ingame/InGamePurchase.h"

#include <utility>

namespace InGamePurchase {
namespace {
BuyGameRequest lastRequest;
int requestCount = 0;
}  // namespace

void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed) {
    lastRequest = {std::move(chargepoints), membershipFlag, giftAllowed};
    ++requestCount;
}

const BuyGameRequest& lastBuyGameRequest() { return lastRequest; }

int buyGameRequestCount() { return requestCount; }

}  // namespace InGamePurchase
