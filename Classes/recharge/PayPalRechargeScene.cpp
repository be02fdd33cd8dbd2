/*
 * Runs the PayPal variant of the scan-to-pay page. The order request starts from the base class's
 * init; its answer fills the panel and the phone-pay button, then leaves the approval address in
 * qrText. That address is encoded to PNG bytes at once, and a later pass of the main loop
 * publishes them as a sprite frame and puts the frame on the panel. The frame's name is taken at
 * construction and given up in the destructor, so the cached frame lasts as long as the page.
 */
#include "recharge/PayPalRechargeScene.h"

#include "api/social/PaymentPrice.h"
#include "base/CCDirector.h"
#include "base/CCRefPtr.h"
#include "base/CCScheduler.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "platform/System.h"
#include "recharge/PayPalQrCode.h"
#include "recharge/RechargePayBaseLayer.h"
#include "ui/AnyImageView.h"

// The frame name is drawn once here, so a second publish by this page replaces its own frame and
// the destructor removes exactly that one.
PayPalRechargeScene::PayPalRechargeScene(ptc::chargepoint_entity point, std::string amountText,
                                         std::string currencyCode, std::string price)
    : QrCodeOrderScene(std::move(point), std::move(amountText), std::move(price)),
      frameName(PayPalQrCode::nextFrameName()),
      currency(std::move(currencyCode)) {}

PayPalRechargeScene::~PayPalRechargeScene() { PayPalQrCode::forget(frameName); }

// The charge point stays default here, so the amount passed in is what gets ordered.
PayPalRechargeScene* PayPalRechargeScene::create(std::string amount, std::string currency, std::string priceText) {
    return createOrderScene<PayPalRechargeScene>(ptc::chargepoint_entity(), std::move(amount), std::move(currency),
                                                 std::move(priceText));
}

// The amount starts empty; amountFromChargepoint() fills it from the charge point's price before
// the order is sent.
PayPalRechargeScene* PayPalRechargeScene::create(ptc::chargepoint_entity chargepoint, std::string currency,
                                                 std::string priceText) {
    return createOrderScene<PayPalRechargeScene>(std::move(chargepoint), std::string(), std::move(currency),
                                                 std::move(priceText));
}

void PayPalRechargeScene::requestOrder() {
    amountFromChargepoint();
    orderBehindWaiting<ptc::Get_PayPal_Order_Data::request>(
        ptc::PaymentPrice::paypalOrder(chargepoint, MyUser::getAccountId(), currency, amount), kRequestErrorRetry,
        [this](const ptc::Get_PayPal_Order_Data::response& answer) {
            // The SDK order is copied because the click handler below outlives the answer; the web
            // order is read only while the answer is still there.
            const ptc::order_entity sdk = answer.pay_data().sdk_order();
            const ptc::order_entity& web = answer.pay_data().web_order();
            // The empty picture address makes showOrder() leave the QR image alone, since the code
            // is drawn here. The number shown is the web order's, while the button pays the SDK
            // order.
            showOrder("", sdk.good_name(), amount, web.out_trade_no(), [sdk](cocos2d::Ref*) {
                System::payByPayPal(sdk.total_fee(), sdk.currency(), sdk.good_name(), sdk.out_trade_no());
            });
            qrText = web.approval_url();
            // Cleared before encoding, so an answer without an approval address leaves no earlier
            // code in getPngData().
            pngData.clear();
            showQrCode();
        });
}

void PayPalRechargeScene::showQrCode() {
    if (qrText.empty()) return;
    pngData = PayPalQrCode::encodePng(qrText);
    // The texture goes in on a later pass of the main loop, after the
    // answer's handling; the page stays alive for it.
    ui_thread::post([this, hold = cocos2d::RefPtr<cocos2d::Ref>(this)] {
        applyQrTexture();
    });
}

void PayPalRechargeScene::applyQrTexture() {
    // The address has served its purpose once encoded; pngData stays for getPngData().
    qrText.clear();
    // The bytes are empty when no symbol holds the address; the panel then keeps the picture it
    // had.
    if (pngData.empty() || !getLayer()) return;
    if (cocos2d::SpriteFrame* frame = PayPalQrCode::publish(pngData, frameName)) {
        getLayer()->getQrImageView()->loadTexture(frame);
    }
}
