// The Alipay order page: asks Alipay's call for an order for a charge point
// or an amount and shows its QR code, subject, the price the service
// charges and the trade number.
#pragma once

#include "recharge/QrCodeOrderScene.h"

class AliPayRechargeScene : public QrCodeOrderScene {
public:
    // An amount in yuan with two decimals; priceText, when not empty, is
    // shown as the price. The caller pushes the page.
    static AliPayRechargeScene* create(std::string amount, std::string priceText);
    static AliPayRechargeScene* create(ptc::chargepoint_entity chargepoint, std::string priceText);

    void requestOrder() override;

private:
    template <class Scene, class... Args>
    friend Scene* createOrderScene(Args&&... args);
    friend struct CreateNodeAccess;
    AliPayRechargeScene(ptc::chargepoint_entity point, std::string amountText, std::string price)
        : QrCodeOrderScene(std::move(point), std::move(amountText), std::move(price)) {}
};
