/*
 * Turns a click on a payment method into an order through one of four channels. choose maps the
 * method's key to a channel and then follows the dialog's flag: openOrderPage pushes a full-screen
 * page with a repriced copy of the charge point, while orderInPlace sends a request made by one of
 * the builders and swaps the low-balance dialog for a payment dialog once the answer is good. Both
 * ways take the price from the method's currency value and not from the charge point's own price.
 */
#include "recharge/GameChannelOrder.h"

#include "api/catalogue/PayOrderRequest.h"
#include "api/social/CommonKeys.h"
#include "api/social/PaymentPrice.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/MyUser.h"
#include "recharge/AliPayRechargeScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/GameQQMoneyDialog.h"
#include "recharge/GameWeixinMoneyDialog.h"
#include "recharge/GameZhifubaoMoneyDialog.h"
#include "recharge/PayPalMoneyDialog.h"
#include "recharge/PayPalRechargeScene.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/WeiXinRechargeScene.h"
#include "ui/ToastManager.h"

namespace GameChannelOrder {

namespace {

// The QR wallets' and Alipay's in-place orders: the method's amount, the
// charge point's chargepoint_id as the record has it (present at all), its
// coupon; nothing of the scene, the receiver or the device kind.
template <class Request>
Request walletOrder(const char* module, const char* action, const ptc::chargepoint_entity& point,
                    const ptc::payment_method_cp_entity& method) {
    auto request = ptc::withCommonKeys<Request>(module, action);
    request.set_price(priceText(method));
    // The two optional fields follow different tests: a charge point id of 0 is still sent if the
    // record has the field, while a coupon id of 0 or less is left out.
    if (point.has_chargepoint_id()) request.set_chargepoint_id(point.chargepoint_id());
    if (point.user_coupon_id() > 0) request.set_user_coupon_id(point.user_coupon_id());
    return request;
}

// The answer opens the channel's payment dialog in place of the low-balance
// dialog. The waiting dialog stands over it on the scene, not inside it: the
// answer closes the low-balance dialog before the waiting one ends, and the
// waiting one keeps its place until then.
template <class PaymentDialog, class Request>
void orderInPlace(GameNoEnoughMoneyDialog* lowBalance, const Request& request, int errorMode, bool toastRefusal) {
    using Response = waiting_request::ResponseOf<Request>;
    // errorMode goes to requestWithWaiting, which is why the callback has no message of its own
    // for a failed call. The last argument ties the request to the low-balance dialog, which the
    // callback uses through a plain pointer.
    requestWithWaiting(
        request,
        [lowBalance, toastRefusal](int code, const std::string&, Response* answer) {
            // After a failed call or a refusal the low-balance dialog stays open, so the user can
            // choose another method.
            if (code != 0 || !answer) return;
            if (answer->ret() != 0) {
                if (toastRefusal) ToastManager::showText(answer->msg());
                return;
            }
            // The payment dialog is shown before the low-balance one is dismissed. The answer
            // belongs to the request, so it is handed over here, inside the callback.
            if (PaymentDialog* payment = PaymentDialog::create(*answer, nullptr)) payment->show();
            lowBalance->dismiss();
        },
        errorMode, nullptr, lowBalance);
}

void openOrderPage(GameNoEnoughMoneyDialog* dialog, Channel channel, const ptc::payment_method_cp_entity& method) {
    // A copy with the method's price; the dialog's own charge point keeps its rmb. The copy also
    // lets the pages be built without depending on the dialog, which is dismissed below.
    const ptc::chargepoint_entity point = pricedChargepoint(dialog->getChargepoint(), method);
    ZervaScene* page = nullptr;
    switch (channel) {
    case Channel::PayPal: page = PayPalRechargeScene::create(point, method.currency_code(), method.currency_name()); break;
    case Channel::QQWallet: page = QQPayRechargeScene::create(point, method.currency_name()); break;
    case Channel::WeChat: page = WeiXinRechargeScene::create(point, method.currency_name()); break;
    case Channel::Alipay: page = AliPayRechargeScene::create(point, method.currency_string()); break;
    }
    if (page) cocos2d::Director::getInstance()->pushScene(page);
    // Runs whether or not a page was created, so the dialog closes in either case.
    dialog->dismiss();
}

}  // namespace

// The comparison is exact and case matters: "PayPal" gives false. On false the output argument is
// left unwritten, so the caller must test the result before using it.
bool channelOf(const std::string& paymentMethod, Channel& channel) {
    if (paymentMethod == "paypal") channel = Channel::PayPal;
    else if (paymentMethod == "qqpay") channel = Channel::QQWallet;
    else if (paymentMethod == "wxpay") channel = Channel::WeChat;
    else if (paymentMethod == "alipay") channel = Channel::Alipay;
    else return false;
    return true;
}

std::string priceText(const ptc::payment_method_cp_entity& method) {
    // The amount passes through whole hundredths, so the text agrees with the rmb that
    // pricedChargepoint sets: 19.99 becomes 1999 and then "19.99".
    return ptc::PayOrderRequest::priceText(static_cast<int>(ptc::PaymentPrice::toHundredths(method.currency_value())));
}

ptc::chargepoint_entity pricedChargepoint(const ptc::chargepoint_entity& point,
                                          const ptc::payment_method_cp_entity& method) {
    ptc::chargepoint_entity priced = point;
    // rmb counts hundredths here, so a method amount of 19.99 is stored as 1999. All other fields
    // of the charge point are copied unchanged.
    priced.set_rmb(static_cast<int>(ptc::PaymentPrice::toHundredths(method.currency_value())));
    return priced;
}

// Unlike the wallet orders, this one starts from the repriced charge point, so the record given to
// the shared builder and the price text both carry the method's amount.
ptc::Get_PayPal_Order_Data::request paypalOrder(const ptc::chargepoint_entity& point,
                                                const ptc::payment_method_cp_entity& method) {
    // The page's request with the method's amount, for the buyer himself.
    ptc::chargepoint_entity priced = pricedChargepoint(point, method);
    priced.set_to_account_id(-1);
    auto request = ptc::PaymentPrice::paypalOrder(priced, MyUser::getAccountId(), method.currency_code(),
                                                  priceText(method));
    // Set after the shared builder has run, so the method's two-decimal text is the price that
    // goes out.
    request.set_price(priceText(method));
    return request;
}

ptc::getQQpayOrderInfo::request qqWalletOrder(const ptc::chargepoint_entity& point,
                                              const ptc::payment_method_cp_entity& method) {
    auto request = walletOrder<ptc::getQQpayOrderInfo::request>(ptc::getQQpayOrderInfo::kModule,
                                                                ptc::getQQpayOrderInfo::kAction, point, method);
    // The account id travels as text here and in wechatOrder; alipayOrder adds none to the common
    // wallet fields.
    request.set_account_id(std::to_string(MyUser::getAccountId()));
    return request;
}

ptc::get_wxpay::request wechatOrder(const ptc::chargepoint_entity& point, const ptc::payment_method_cp_entity& method) {
    auto request = walletOrder<ptc::get_wxpay::request>(ptc::get_wxpay::kModule, ptc::get_wxpay::kAction, point,
                                                        method);
    request.set_account_id(std::to_string(MyUser::getAccountId()));
    return request;
}

ptc::get_alipay_json::request alipayOrder(const ptc::chargepoint_entity& point,
                                          const ptc::payment_method_cp_entity& method) {
    return walletOrder<ptc::get_alipay_json::request>(ptc::get_alipay_json::kModule, ptc::get_alipay_json::kAction,
                                                      point, method);
}

void choose(GameNoEnoughMoneyDialog* dialog, const ptc::payment_method_cp_entity& method) {
    Channel channel;
    // A key outside the four channels ends the click with the dialog still open. Past this line
    // channel has been written, so both uses below may rely on it.
    if (!channelOf(method.payment_method(), channel)) return;
    if (dialog->isUseRechargeScene()) {
        openOrderPage(dialog, channel, method);
        return;
    }
    // A reference into the dialog, valid because each request is built before orderInPlace is
    // entered, and so before any answer can dismiss the dialog.
    const ptc::chargepoint_entity& point = dialog->getChargepoint();
    switch (channel) {
    case Channel::PayPal:
        // Only PayPal passes true for toastRefusal, so its refusals show the service's message;
        // for the three wallets the callback returns without a toast. The error modes differ in
        // the same way: a failure toast for PayPal, the retry mode for the wallets.
        orderInPlace<PayPalMoneyDialog>(dialog, paypalOrder(point, method), kRequestErrorToastFailedTransfer, true);
        break;
    case Channel::QQWallet:
        orderInPlace<GameQQMoneyDialog>(dialog, qqWalletOrder(point, method), kRequestErrorRetry, false);
        break;
    case Channel::WeChat:
        orderInPlace<GameWeixinMoneyDialog>(dialog, wechatOrder(point, method), kRequestErrorRetry, false);
        break;
    case Channel::Alipay:
        orderInPlace<GameZhifubaoMoneyDialog>(dialog, alipayOrder(point, method), kRequestErrorRetry, false);
        break;
    }
}

}  // namespace GameChannelOrder
