// Prices of the payment pages: a method's price in hundredths of its
// currency, and the PayPal order request of a charge point.
#pragma once

#include "api/records/calls_shop.h"
#include "api/records/commerce.h"

#include <cstdint>
#include <string>

namespace ptc {

class PaymentPrice {
public:
    // currency_value in hundredths, rounded to the nearest (19.9 is 1990,
    // not the 1989 that cutting a binary fraction would give).
    static int64_t toHundredths(double currencyValue);
    // rmb (hundredths) as the price text the PayPal order takes: "19.90".
    static std::string paypalPriceText(int rmb);

    // The PayPal order page's request: the charge point's chargepoint_id
    // (else its id), its coupon and gift receiver when set, its price when
    // rmb > 0; a free amount (neither id above 0) sends freeAmount as price.
    static Get_PayPal_Order_Data::request paypalOrder(const chargepoint_entity& chargepoint, int accountId,
                                                      const std::string& currency, const std::string& freeAmount);
};

}  // namespace ptc
