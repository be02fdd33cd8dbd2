// Placeholder: buying a game, gold or a rematch without leaving it.
#include "ingame/InGamePurchase.h"

#include <utility>

namespace InGamePurchase {
namespace {
// Shared by the whole process and not locked, so the calls must stay on one thread.
BuyGameRequest lastRequest;
int requestCount = 0;
std::vector<ptc::chargepoint_entity> shortages;
std::function<void()> rematchLeave;
int rematchCount = 0;
}  // namespace

void showBuyGameDialog(std::vector<ptc::chargepoint_entity> chargepoints, bool membershipFlag, bool giftAllowed) {
    // Replaces the previous request while the count goes on: after two calls the count is 2 and
    // only the second request can be read.
    lastRequest = {std::move(chargepoints), membershipFlag, giftAllowed};
    ++requestCount;
}

const BuyGameRequest& lastBuyGameRequest() { return lastRequest; }

int buyGameRequestCount() { return requestCount; }

void showGoldShortage(ptc::chargepoint_entity chargepoint) { shortages.push_back(std::move(chargepoint)); }

const std::vector<ptc::chargepoint_entity>& goldShortages() { return shortages; }

void requestRematch(const GameSceneParam&, std::function<void()> onLeave) {
    // A new request drops an earlier callback without running it.
    rematchLeave = std::move(onLeave);
    ++rematchCount;
}

int rematchRequestCount() { return rematchCount; }

void leaveForRematch() {
    // Moved out and cleared before the call, so a callback that requests another rematch keeps its
    // new entry, and a second leave runs nothing.
    auto leave = std::move(rematchLeave);
    rematchLeave = nullptr;
    if (leave) leave();
}

}  // namespace InGamePurchase
