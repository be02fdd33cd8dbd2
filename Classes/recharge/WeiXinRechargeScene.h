// The WeChat pay order page: asks the WeChat pay call for an order for a charge
// point or an amount and shows its QR code, goods name, price and number.
#pragma once

#include "recharge/QrCodeOrderScene.h"

class WeiXinRechargeScene : public QrCodeOrderScene {
public:
    // An amount in yuan with two decimals ("10.00"); priceText, when not
    // empty, is shown as the price. The caller pushes the page.
    static WeiXinRechargeScene* create(std::string amount, std::string priceText);
    static WeiXinRechargeScene* create(ptc::chargepoint_entity chargepoint, std::string priceText);

    void requestOrder() override;

private:
    template <class Scene, class... Args>
    friend Scene* createOrderScene(Args&&... args);
    friend struct CreateNodeAccess;
    WeiXinRechargeScene(ptc::chargepoint_entity point, std::string amountText, std::string price)
        : QrCodeOrderScene(std::move(point), std::move(amountText), std::move(price)) {}
};
