// The QQ wallet order page: asks the QQ wallet call for an order for a charge
// point or an amount and shows its QR code, goods name, price and number.
#pragma once

#include "recharge/QrCodeOrderScene.h"

class QQPayRechargeScene : public QrCodeOrderScene {
public:
    // An amount in yuan with two decimals ("10.00"); priceText, when not
    // empty, is shown as the price. The caller pushes the page.
    static QQPayRechargeScene* create(std::string amount, std::string priceText);
    static QQPayRechargeScene* create(ptc::chargepoint_entity chargepoint, std::string priceText);

    void requestOrder() override;

private:
    template <class Scene, class... Args>
    friend Scene* createOrderScene(Args&&... args);
    friend struct CreateNodeAccess;
    QQPayRechargeScene(ptc::chargepoint_entity point, std::string amountText, std::string price)
        : QrCodeOrderScene(std::move(point), std::move(amountText), std::move(price)) {}
};
