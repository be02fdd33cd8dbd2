#include "recharge/AliPayRechargeScene.h"

#include "api/catalogue/PayOrderRequest.h"

AliPayRechargeScene* AliPayRechargeScene::create(std::string amount, std::string priceText) {
    return createOrderScene<AliPayRechargeScene>(ptc::chargepoint_entity(), std::move(amount), std::move(priceText));
}

AliPayRechargeScene* AliPayRechargeScene::create(ptc::chargepoint_entity chargepoint, std::string priceText) {
    return createOrderScene<AliPayRechargeScene>(std::move(chargepoint), std::string(), std::move(priceText));
}

void AliPayRechargeScene::requestOrder() {
    amountFromChargepoint();
    orderBehindWaiting<ptc::get_alipay_json::request>(
        ptc::PayOrderRequest::alipay(chargepoint, amount), kRequestErrorToastFailedTransfer,
        [this](const ptc::get_alipay_json::response& answer) {
            const auto& order = answer.alipay();
            // The price line shows what Alipay will charge, as the service says it.
            showOrder(order.code_url(), order.subject(), order.total_fee(), order.out_trade_no(), noPaymentApp());
        });
}
