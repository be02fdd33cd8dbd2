#include "recharge/QrCodeOrderScene.h"

#include <glog/logging.h>

#include "api/catalogue/PayOrderRequest.h"
#include "core/Utils.h"

bool QrCodeOrderScene::init() {
    if (!RechargePayBaseScene::init()) {
        return false;
    }
    requestOrder();
    return true;
}

bool QrCodeOrderScene::byAmount() const { return ptc::PayOrderRequest::orderedChargepointId(chargepoint) == 0; }

void QrCodeOrderScene::amountFromChargepoint() {
    if (!byAmount() && chargepoint.rmb() > 0) amount = ptc::PayOrderRequest::priceText(chargepoint.rmb());
}

void QrCodeOrderScene::showOrder(const std::string& codeUrl, const std::string& goodsName,
                                 const std::string& priceArgument, const std::string& orderNo, ClickHandler phonePay) {
    if (!codeUrl.empty()) setQrImage(codeUrl);
    setGoodsName(goodsName);
    setPrice(Utils::formatLocalized("rmb_s_lab", priceArgument));
    if (!priceText.empty()) setPrice(priceText);
    setOrderNo(orderNo);
    setPhonePayCallback(std::move(phonePay));
    setRefreshCallback(refreshOf(orderNo));
}

RechargePayBaseScene::ClickHandler QrCodeOrderScene::noPaymentApp() {
    return [](cocos2d::Ref*) { LOG(INFO) << "QrCodeOrderScene[no payment app on this device: scan the code]"; };
}
