// The order page of every payment channel that is paid outside the client
// (a QR code scanned with a phone, a partner's own payment): the channel's
// page asks its call for the order and fills the page through the setters
// below; this base owns the common end of the road. It asks the web API for
// the order's state when the user presses refresh and when the lobby
// announces this page's order paid, and once the server says paid it
// replaces itself by the recharge success page. No timer polls the order
// (the only repeats are the bounded ones after a notice, OrderStatusCheck).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "recharge/OrderStatusCheck.h"
#include "ui/ZervaScene.h"

class RechargePayBaseLayer;
namespace cocos2d {
class Ref;
}

class RechargePayBaseScene : public ZervaScene {
public:
    using ClickHandler = std::function<void(cocos2d::Ref*)>;

    bool init() override;

    // Asks the channel for the order and fills the page; the channel's
    // init calls it once the base init succeeded.
    virtual void requestOrder() {}
    // The QR picture at an address (through the image cache).
    virtual void setQrImage(std::string url);
    virtual void setPhonePayCallback(ClickHandler handler);
    virtual void setRefreshCallback(ClickHandler handler);
    virtual void setGoodsName(std::string name);
    virtual void setPrice(std::string price);
    // Keeps the number (the page's order from now on) and shows it.
    virtual void setOrderNo(std::string orderNo);
    // Asks for the state of an order. asked: the user wants to know, so an
    // unpaid order says so in a toast; false: a payment notice, silent, with
    // the bounded retries of a notice.
    virtual void checkOrderStatus(std::string orderId, bool asked);

    const std::string& getOrderNo() const { return orderNo; }
    // A check of the order is under way.
    bool isCheckingOrder() const { return statusCheck && statusCheck->isInFlight(); }
    RechargePayBaseLayer* getLayer() const { return layer; }

protected:
    RechargePayBaseScene() = default;
    ~RechargePayBaseScene() override;

    // A channel that lays out its own page drops the base panel; the
    // setters that write into the panel then do nothing.
    void removeLayer();
    // The refresh handler of an order: a check of it, asked for by the user.
    ClickHandler refreshOf(const std::string& orderNo);

private:
    void onOrderState(const OrderStatusCheck::Result& result);

    RechargePayBaseLayer* layer = nullptr;
    std::string orderNo;
    std::shared_ptr<OrderStatusCheck> statusCheck;
};
