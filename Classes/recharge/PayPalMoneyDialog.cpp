/*
 * Shows a PayPal order as a QR code: the dialog reserves a frame name of its own, draws the web
 * order's approval address under it and removes that frame when it is destroyed.
 */
#include "recharge/PayPalMoneyDialog.h"

#include "platform/System.h"
#include "recharge/PayPalQrCode.h"
#include "ui/AnyImageView.h"

// The base reads the order number first; orderAnswer is initialised last, so the answer is moved
// away only after that.
PayPalMoneyDialog::PayPalMoneyDialog(ptc::Get_PayPal_Order_Data::response answer, cocos2d::Node* parent)
    : GamePayMoneyDialog(parent, answer.pay_data().web_order().out_trade_no()),
      qrImageName(PayPalQrCode::nextFrameName()),
      orderAnswer(std::move(answer)) {}

PayPalMoneyDialog::~PayPalMoneyDialog() { PayPalQrCode::forget(qrImageName); }

PayPalMoneyDialog* PayPalMoneyDialog::create(ptc::Get_PayPal_Order_Data::response answer, cocos2d::Node* parent) {
    return createPayMoneyDialog<PayPalMoneyDialog>(std::move(answer), parent);
}

void PayPalMoneyDialog::showQrPicture(AnyImageView* view) {
    const std::vector<unsigned char> png = PayPalQrCode::encodePng(orderAnswer.pay_data().web_order().approval_url());
    if (cocos2d::SpriteFrame* frame = PayPalQrCode::publish(png, qrImageName)) view->loadTexture(frame);
}

std::function<void()> PayPalMoneyDialog::tipConfirmation() const {
    // The callback holds its own copy of the SDK order, so it does not depend on the dialog still
    // existing.
    return [sdk = orderAnswer.pay_data().sdk_order()] {
        System::payByPayPal(sdk.total_fee(), sdk.currency(), sdk.good_name(), sdk.out_trade_no());
    };
}
