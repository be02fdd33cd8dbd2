/*
 * Holds the steps the scan-to-pay pages share. init() builds the base panel and then calls the
 * subclass's requestOrder(), whose answer is expected to end in showOrder().
 */
#include "recharge/QrCodeOrderScene.h"

#include <glog/logging.h>

#include "api/catalogue/PayOrderRequest.h"
#include "core/Utils.h"
#include "ui/ToastManager.h"

// The order is requested only after the panel exists. Doing it here rather than in the constructor
// lets the virtual call reach the subclass.
bool QrCodeOrderScene::init() {
    if (!RechargePayBaseScene::init()) {
        return false;
    }
    requestOrder();
    return true;
}

bool QrCodeOrderScene::byAmount() const { return ptc::PayOrderRequest::orderedChargepointId(chargepoint) == 0; }

void QrCodeOrderScene::amountFromChargepoint() {
    // A price of 0 leaves the amount as it was; 1999 hundredths become 19.99.
    if (!byAmount() && chargepoint.rmb() > 0) amount = ptc::PayOrderRequest::priceText(chargepoint.rmb());
}

void QrCodeOrderScene::showOrder(const std::string& codeUrl, const std::string& goodsName,
                                 const std::string& priceArgument, const std::string& orderNo, ClickHandler phonePay) {
    if (!codeUrl.empty()) setQrImage(codeUrl);
    setGoodsName(goodsName);
    setPrice(Utils::formatLocalized("rmb_s_lab", priceArgument));
    // The caller's own price text replaces the formatted line, for example when the price is in
    // another currency.
    if (!priceText.empty()) setPrice(priceText);
    setOrderNo(orderNo);
    setPhonePayCallback(std::move(phonePay));
    // Armed with this order's number, so a refresh asks about the order on the panel.
    setRefreshCallback(refreshOf(orderNo));
}

RechargePayBaseScene::ClickHandler QrCodeOrderScene::noPaymentApp() {
    // No payment app runs on this machine: the player is told to pay by the
    // code, rather than pressing a button that seems dead.
    return [](cocos2d::Ref*) {
        LOG(INFO) << "QrCodeOrderScene[no payment app on this device: scan the code]";
        ToastManager::showKey("recharge_phoneuser_scan_tips");
    };
}
