#include "recharge/WeiXinRechargeScene.h"

#include "api/catalogue/PayOrderRequest.h"

WeiXinRechargeScene* WeiXinRechargeScene::create(std::string amount, std::string priceText) {
    return createOrderScene<WeiXinRechargeScene>(ptc::chargepoint_entity(), std::move(amount), std::move(priceText));
}

WeiXinRechargeScene* WeiXinRechargeScene::create(ptc::chargepoint_entity chargepoint, std::string priceText) {
    return createOrderScene<WeiXinRechargeScene>(std::move(chargepoint), std::string(), std::move(priceText));
}

void WeiXinRechargeScene::requestOrder() {
    amountFromChargepoint();
    orderBehindWaiting<ptc::get_wxpay::request>(
        ptc::PayOrderRequest::wechat(chargepoint, amount), kRequestErrorToastFailedTransfer,
        [this](const ptc::get_wxpay::response& answer) { showWalletOrder(answer.wxpay()); });
}
