// What a method button of the not-enough-money dialog does, for the four
// channels it knows: PayPal, QQ wallet, WeChat pay and Alipay. Either the
// channel's full-screen order page (the dialog's useRechargeScene), or an
// order in place behind a waiting dialog whose answer replaces the dialog by
// the channel's in-game payment dialog.
#pragma once

#include <string>

#include "api/records/calls_orders.h"
#include "api/records/calls_shop.h"

class GameNoEnoughMoneyDialog;

namespace GameChannelOrder {

enum class Channel { PayPal, QQWallet, WeChat, Alipay };

// The channel of a method key ("paypal", "qqpay", "wxpay", "alipay",
// exactly); false for any other key.
bool channelOf(const std::string& paymentMethod, Channel& channel);

// The click of the method's button.
void choose(GameNoEnoughMoneyDialog* dialog, const ptc::payment_method_cp_entity& method);

// The charge point as the full-screen page gets it: its price is the
// method's amount in hundredths, rounded to the nearest.
ptc::chargepoint_entity pricedChargepoint(const ptc::chargepoint_entity& point,
                                          const ptc::payment_method_cp_entity& method);
// The method's amount with two decimals ("19.99").
std::string priceText(const ptc::payment_method_cp_entity& method);

// The in-place order requests.
ptc::Get_PayPal_Order_Data::request paypalOrder(const ptc::chargepoint_entity& point,
                                                const ptc::payment_method_cp_entity& method);
ptc::getQQpayOrderInfo::request qqWalletOrder(const ptc::chargepoint_entity& point,
                                              const ptc::payment_method_cp_entity& method);
ptc::get_wxpay::request wechatOrder(const ptc::chargepoint_entity& point, const ptc::payment_method_cp_entity& method);
ptc::get_alipay_json::request alipayOrder(const ptc::chargepoint_entity& point,
                                          const ptc::payment_method_cp_entity& method);

}  // namespace GameChannelOrder
