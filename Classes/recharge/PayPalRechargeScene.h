// The PayPal order page: asks PayPal's call for an SDK and a web order, draws
// the web order's approval address as a QR code for the phone and shows the
// goods name, price and order number. The phone-pay button hands the SDK
// order to a PayPal component, which this desktop lacks.
#pragma once

#include <vector>

#include "recharge/QrCodeOrderScene.h"

class PayPalRechargeScene : public QrCodeOrderScene {
public:
    // An amount with two decimals in the currency; priceText, when not empty,
    // is shown as the price. The caller pushes the page.
    static PayPalRechargeScene* create(std::string amount, std::string currency, std::string priceText);
    static PayPalRechargeScene* create(ptc::chargepoint_entity chargepoint, std::string currency,
                                       std::string priceText);

    void requestOrder() override;

    const std::string& getFrameName() const { return frameName; }
    const std::string& getCurrency() const { return currency; }
    // The PNG of the code on screen (empty before the order).
    const std::vector<unsigned char>& getPngData() const { return pngData; }

private:
    template <class Scene, class... Args>
    friend Scene* createOrderScene(Args&&... args);
    friend struct CreateNodeAccess;
    PayPalRechargeScene(ptc::chargepoint_entity point, std::string amountText, std::string currencyCode,
                        std::string price);
    ~PayPalRechargeScene() override;

    void showQrCode();
    void applyQrTexture();

    std::string frameName;
    std::string currency;
    std::string qrText;
    std::vector<unsigned char> pngData;
};
