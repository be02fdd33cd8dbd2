// The in-game PayPal payment dialog: the web order's approval address drawn
// as a QR code by the client, as on the PayPal order page, and the order
// checked by the web order's number. The tip's "common_sure" hands the SDK
// order to a PayPal component, which this desktop lacks.
#pragma once

#include "api/records/calls_shop.h"
#include "recharge/GamePayMoneyDialog.h"

class PayPalMoneyDialog : public GamePayMoneyDialog {
public:
    static PayPalMoneyDialog* create(ptc::Get_PayPal_Order_Data::response answer, cocos2d::Node* parent);

    const ptc::Get_PayPal_Order_Data::response& getOrderAnswer() const { return orderAnswer; }
    const std::string& getQrImageName() const { return qrImageName; }

private:
    template <class D, class Answer>
    friend D* createPayMoneyDialog(Answer answer, cocos2d::Node* parent);
    friend struct CreateNodeAccess;
    PayPalMoneyDialog(ptc::Get_PayPal_Order_Data::response answer, cocos2d::Node* parent);
    ~PayPalMoneyDialog() override;

    void showQrPicture(AnyImageView* view) override;
    std::function<void()> tipConfirmation() const override;

    std::string qrImageName;
    ptc::Get_PayPal_Order_Data::response orderAnswer;
};
