/*
 * Supplies the QQ wallet's order call to the shared scan-to-pay page; creation, the waiting dialog
 * and the display of the order are the base's.
 */
#include "recharge/QQPayRechargeScene.h"

#include "api/catalogue/PayOrderRequest.h"

QQPayRechargeScene* QQPayRechargeScene::create(std::string amount, std::string priceText) {
    return createOrderScene<QQPayRechargeScene>(ptc::chargepoint_entity(), std::move(amount), std::move(priceText));
}

QQPayRechargeScene* QQPayRechargeScene::create(ptc::chargepoint_entity chargepoint, std::string priceText) {
    return createOrderScene<QQPayRechargeScene>(std::move(chargepoint), std::string(), std::move(priceText));
}

// Called by the base's init. The amount must be settled from the charge point first, because both
// the request and the price line read it.
void QQPayRechargeScene::requestOrder() {
    amountFromChargepoint();
    orderBehindWaiting<ptc::getQQpayOrderInfo::request>(
        ptc::PayOrderRequest::qqWallet(chargepoint, amount), kRequestErrorToastFailedTransfer,
        [this](const ptc::getQQpayOrderInfo::response& answer) { showWalletOrder(answer.QPay()); });
}
