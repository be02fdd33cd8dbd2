// Purchase helpers that pages of other subsystems call: a balance too low
// for a charge point, the recharge page, a gift of play time to a friend,
// and the H.265 permission of the coming game. No state of their own.
#pragma once

#include <functional>

#include "api/records/account.h"
#include "api/records/commerce.h"
#include "api/social/HevcCheck.h"

namespace PurchaseHelper {

// The gold does not cover the charge point: the not-enough-money dialog, or
// on partner and English builds a message that leads to the recharge page.
// UI thread.
void showBalanceTooLow(ptc::chargepoint_entity chargepoint);
// Pushes the plain recharge page (the charge point is not used). UI thread.
void pushRechargeScene(ptc::chargepoint_entity chargepoint);
// Asks for confirmation, then buys the charge point with gold for the
// friend. UI thread.
void giftChargepoint(ptc::chargepoint_entity chargepoint, ptc::userinfo friendUser);
// Asks whether the coming game may be streamed in H.265 and keeps the answer
// process-wide; `done` runs on the UI thread whatever the answer. Any
// thread. The start chains read the game and the assigned server into
// `start` (ptc::HevcCheck::Start).
void requestCanUseHevc(ptc::HevcCheck::Start start, std::function<void()> done);

}  // namespace PurchaseHelper
