/*
 * Turns amounts in hundredths into the order request and price text for PayPal, and currency
 * values back into hundredths.
 */
#include "api/social/PaymentPrice.h"

#include <cmath>
#include <cstdio>

#include "api/social/CommonKeys.h"

namespace ptc {

int64_t PaymentPrice::toHundredths(double currencyValue) { return std::llround(currencyValue * 100.0); }

std::string PaymentPrice::paypalPriceText(int rmb) {
    char text[64];
    // Dividing by 100.0 rather than 100 keeps the cents: 5 becomes "0.05", where an integer
    // division would give 0.
    std::snprintf(text, sizeof(text), "%.2f", rmb / 100.0);
    return text;
}

Get_PayPal_Order_Data::request PaymentPrice::paypalOrder(const chargepoint_entity& chargepoint, int accountId,
                                                         const std::string& currency,
                                                         const std::string& freeAmount) {
    auto request = withCommonKeys<Get_PayPal_Order_Data::request>(Get_PayPal_Order_Data::kModule, Get_PayPal_Order_Data::kAction);
    request.set_account_id(accountId);
    if (chargepoint.chargepoint_id() > 0) {
        request.set_chargepoint_id(chargepoint.chargepoint_id());
    } else if (chargepoint.id() > 0) {
        request.set_chargepoint_id(chargepoint.id());
    }
    // The test reads the field set just above, so the id decides which price applies. A charge
    // point with an id but an rmb of 0 goes out without a price, and freeAmount is ignored.
    if (request.has_chargepoint_id()) {
        if (chargepoint.rmb() > 0) request.set_price(paypalPriceText(chargepoint.rmb()));
    } else {
        request.set_price(freeAmount);
    }
    if (chargepoint.user_coupon_id() > 0) request.set_user_coupon_id(chargepoint.user_coupon_id());
    if (chargepoint.to_account_id() > 0) request.set_to_account_id(chargepoint.to_account_id());
    request.set_get_web_order(1);
    request.set_currency(currency);
    return request;
}

}  // namespace ptc
