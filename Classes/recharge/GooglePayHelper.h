// The Google Play purchase of a recharge amount, on builds whose channel
// name holds "googleplay": an order at the web API handed to the platform's
// billing component, and the order-state check that the lobby's payment
// notice starts. No state of its own between calls. UI thread.
#pragma once

#include <string>

#include "api/records/calls_account.h"

namespace cocos2d {
class Node;
}

namespace GooglePayHelper {

// The verification address handed to the billing component.
std::string verifyUrl();

// Orders the amount identified by its code; the answer goes to onOrderData.
void requestOrder(std::string code);
// Hands a Google Play order to the billing component (this platform has
// none; the later notice and check do the rest).
void onOrderData(const std::string& code, int callCode, const ptc::Get_Order_Data::response* answer);
// Checks every order the lobby announces paid while the node runs.
void listenPaymentPush(cocos2d::Node* node);
// The order's state; showUnpaid says an unpaid order in a toast. A paid
// order's success page replaces the running scene.
void checkOrderStatus(std::string orderNo, bool showUnpaid);

}  // namespace GooglePayHelper
