// The order page of a channel paid by scanning a code with a phone (QQ
// wallet, WeChat pay, Alipay, PayPal): what it was opened with, the order
// request behind a waiting dialog and the order shown on the base panel.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "api/records/commerce.h"
#include "api/social/RequestWithWaiting.h"
#include "core/CreateNode.h"
#include "recharge/RechargePayBaseScene.h"
#include "ui/ToastManager.h"

class QrCodeOrderScene : public RechargePayBaseScene {
public:
    bool init() override;

    const std::string& getAmount() const { return amount; }
    const std::string& getPriceText() const { return priceText; }
    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }

protected:
    // A charge point (the amount follows from its price) or an amount text
    // in yuan with two decimals; priceText, when not empty, is the price line.
    QrCodeOrderScene(ptc::chargepoint_entity point, std::string amountText, std::string price)
        : chargepoint(std::move(point)), amount(std::move(amountText)), priceText(std::move(price)) {}

    // Opened with an amount rather than a charge point.
    bool byAmount() const;
    // A charge point with a price: its amount, exact from the hundredths.
    void amountFromChargepoint();

    // Sends the order; `show` gets an answer whose ret is 0. A refusal shows
    // its message. The page stays retained until the answer, and an answer
    // that finds it gone is dropped.
    template <class Request>
    void orderBehindWaiting(const Request& request, int errorMode,
                            std::function<void(const waiting_request::ResponseOf<Request>&)> show) {
        requestWithWaiting(
            request,
            [show](int code, const std::string&, waiting_request::ResponseOf<Request>* answer) {
                if (code != 0 || !answer) return;
                if (answer->ret() != 0) {
                    ToastManager::showText(answer->msg());
                    return;
                }
                show(*answer);
            },
            errorMode, this, this);
    }

    // The order on the panel: its picture (when the service drew one), goods
    // name, the price line ("rmb_s_lab" with priceArgument, or priceText),
    // its number, and the two buttons armed.
    void showOrder(const std::string& codeUrl, const std::string& goodsName, const std::string& priceArgument,
                   const std::string& orderNo, ClickHandler phonePay);
    // A wallet order (QQ wallet, WeChat pay): picture, subject, number; the
    // in-app payment parameters are for a payment app this desktop lacks.
    template <class WalletOrder>
    void showWalletOrder(const WalletOrder& order) {
        showOrder(order.code_url(), order.subject(), amount, order.order_id(), noPaymentApp());
    }
    static ClickHandler noPaymentApp();

    ptc::chargepoint_entity chargepoint;
    std::string amount;
    std::string priceText;
};

// Two-phase creation of a page of this family.
template <class Scene, class... Args>
Scene* createOrderScene(Args&&... args) {
    return createNode<Scene>(std::forward<Args>(args)...);
}
