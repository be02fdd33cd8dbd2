// What a purchase answer says about the buyer's account: the balances the
// service charged and the memberships it extended; for payments whose
// answer carries no account (an exchange code, a phone card), the account's
// record asked again; and for a payment whose answer never came, both the
// record and what the account owns asked again.
#pragma once

#include "api/records/calls_orders.h"

namespace purchased_account {

// Takes the answer's balances, level and membership terms into the signed-in
// account and announces them once ("MyUser_EventCuscomName"), so the home
// page, the recharge page and the user page show what the service charged.
// Only the values the answer carries are taken, and nothing when the
// answer's account is another one (a gift names the buyer, never the friend).
void take(const ptc::purchase_chargepoint::response& answer);

// Asks the service for the signed-in account's own record (User /
// get_users_info) and takes its balances, level and membership terms the
// same way. Nothing happens on a failed request, or when another account
// has signed in before the answer came.
void refresh();

// Announced (without data) when the answer to a payment was lost on the
// way: the request may have reached the service and been charged, or not.
// A page that shows what the account owns (a game's time, whether it is
// his) asks for it again on hearing it.
constexpr const char* kOwnedMayHaveChangedEvent = "purchase_answer_lost";

// A payment's answer was lost (its transfer failed with `code`, or its body
// did not read, -5): unless the request cannot have reached the service (a
// refused connection), the account's record is asked again (refresh) and
// kOwnedMayHaveChangedEvent announced, so what the service did shows
// whichever way it went. UI thread only.
void answerLost(int code);

}  // namespace purchased_account
