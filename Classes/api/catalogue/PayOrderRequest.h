// What the recharge scenes put into the pay-order calls of the QQ wallet,
// Alipay and WeChat (their requests share these keys): the price in yuan, the
// charge point's id, its coupon and receiving friend, the scene and is_phone.
#pragma once

#include "api/records/calls_orders.h"

#include <string>

namespace ptc {

class PayOrderRequest {
public:
    // The price in yuan from hundredths: 1990 -> "19.90", 5 -> "0.05".
    static std::string priceText(int rmb);

    // The id the order names: "chargepoint_id" when 1 or more, else "id";
    // 0 when neither is (the order then goes by the scene's amount).
    static int orderedChargepointId(const chargepoint_entity& point);

    // The order requests of the recharge scenes. scenePrice is the amount
    // text the scene was opened with, sent when the charge point has no id.
    // Alipay's order carries no account id.
    static getQQpayOrderInfo::request qqWallet(const chargepoint_entity& point, const std::string& scenePrice);
    static get_alipay_json::request alipay(const chargepoint_entity& point, const std::string& scenePrice);
    static get_wxpay::request wechat(const chargepoint_entity& point, const std::string& scenePrice);
};

}  // namespace ptc
