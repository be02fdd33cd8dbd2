/*
 * Carries an order page from its display to the success page. Refresh clicks and payment notices
 * both go through checkOrderStatus to the one OrderStatusCheck, whose answers come back to
 * onOrderState; the reason passed along decides whether an unpaid order is mentioned. The base
 * init must succeed before any check is run, since it creates statusCheck. The panel is optional
 * after that: the setters test layer before writing.
 */
#include "recharge/RechargePayBaseScene.h"

#include "base/CCDirector.h"
#include "core/Utils.h"
#include "recharge/PaymentPush.h"
#include "recharge/RechargePayBaseLayer.h"
#include "recharge/RechargeSuccessScene.h"
#include "ui/AnyImageView.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"

RechargePayBaseScene::~RechargePayBaseScene() {
    // An answer still on its way must find no page to replace.
    if (statusCheck) statusCheck->release();
}

bool RechargePayBaseScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);
    layer = RechargePayBaseLayer::create();
    if (!layer) {
        // Leaving here means statusCheck was never created, which is why the destructor tests it.
        return false;
    }
    addChild(layer);
    // An answer after the page has gone finds the check released: `this`
    // is not touched then.
    statusCheck = OrderStatusCheck::create([this](const OrderStatusCheck::Result& result) {
        if (!result.ownerGone) onOrderState(result);
    });
    // Only this page's own order concerns it: a notice of another order
    // (another page's, the game's) is theirs to check.
    PaymentPush::listen(this, [this](const ptc::order_status_entity& notice) {
        // The empty test keeps a notice without an order id from matching a page that has no order
        // yet.
        if (!orderNo.empty() && notice.order_id() == orderNo) checkOrderStatus(notice.order_id(), false);
    });
    return true;
}

void RechargePayBaseScene::removeLayer() {
    if (layer) layer->removeFromParentAndCleanup(true);
    // The null pointer is what turns the panel setters into no-ops; without it they would write to
    // a removed node.
    layer = nullptr;
}

void RechargePayBaseScene::setQrImage(std::string url) {
    if (layer) layer->getQrImageView()->loadImage(url, nullptr, true);
}

void RechargePayBaseScene::setPhonePayCallback(ClickHandler handler) {
    if (layer) layer->getPhonePayButton()->addClickEventListener(std::move(handler));
}

void RechargePayBaseScene::setRefreshCallback(ClickHandler handler) {
    if (layer) layer->getRefreshButton()->addClickEventListener(std::move(handler));
}

void RechargePayBaseScene::setGoodsName(std::string name) {
    if (layer) layer->getGoodsValue()->setString(name);
}

void RechargePayBaseScene::setPrice(std::string price) {
    if (layer) layer->getPriceValue()->setString(price);
}

void RechargePayBaseScene::setOrderNo(std::string number) {
    // Stored before the panel is looked at, so a page that dropped its panel still recognises
    // notices of its order.
    orderNo = std::move(number);
    if (layer && layer->getOrderValue()) layer->getOrderValue()->setString(orderNo);
}

RechargePayBaseScene::ClickHandler RechargePayBaseScene::refreshOf(const std::string& number) {
    // The number is copied into the handler: after setOrderNo takes another order, an older
    // handler still asks about the earlier one, so the page must set a new refresh callback as
    // well.
    return [this, number](cocos2d::Ref*) { checkOrderStatus(number, true); };
}

void RechargePayBaseScene::checkOrderStatus(std::string orderId, bool asked) {
    statusCheck->run(orderId, asked ? OrderStatusCheck::Reason::Asked : OrderStatusCheck::Reason::Notified);
}

void RechargePayBaseScene::onOrderState(const OrderStatusCheck::Result& result) {
    if (result.ownerGone) return;
    if (result.state == OrderStatusCheck::State::Paid) {
        // A paid answer that is not the first is dropped, so the toast or the success page comes
        // once.
        if (!result.firstSuccess) return;
        cocos2d::Director* director = cocos2d::Director::getInstance();
        // replaceRunningScene acts on whatever scene is running, so it may be called only while
        // that scene is this page.
        if (director->getRunningVirtualScene() != this) {
            // Something else stands on screen now; it stays.
            ToastManager::showKey("game_menu_move_game_zhifubao_success_tips");
            return;
        }
        RechargeSuccessScene::replaceRunningScene(result.order.good_name(), result.orderNo);
    } else if (result.state == OrderStatusCheck::State::Unpaid && result.reason == OrderStatusCheck::Reason::Asked) {
        ToastManager::showKey("unpaycomplete");
    }
}
