// What a purchase answer says about the buyer's account: the balances the
// service charged and the memberships it extended.
#pragma once

#include "api/records/calls_orders.h"

namespace purchased_account {

// Takes the answer's balances, level and membership terms into the signed-in
// account and announces them once ("MyUser_EventCuscomName"), so the home
// page, the recharge page and the user page show what the service charged.
// Only the values the answer carries are taken, and nothing when the
// answer's account is another one (a gift names the buyer, never the friend).
void take(const ptc::purchase_chargepoint::response& answer);

}  // namespace purchased_account
