// What the four in-game payment dialogs share (PayPal, QQ wallet, WeChat
// pay, Alipay): over the running game, the order's QR code to scan with a
// phone, a tips button and a paid button that asks the server for the
// order's state. A payment notice of the lobby for this order starts the
// same check. The server's paid answer tells the game scene once
// ("GAMESCENE_STARNARD_BUYGAME_SUCCESS") and closes the dialog; an unpaid
// one keeps it open, so a payment made a moment later is not lost.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/CreateNode.h"
#include "recharge/OrderStatusCheck.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class GamePayMoneyDialog : public Dialog {
public:
    static constexpr const char* kGameSceneEvent = "GAMESCENE_EVENTCUSCOMNAME";
    static constexpr const char* kBuyGameSuccess = "GAMESCENE_STARNARD_BUYGAME_SUCCESS";

    bool init() override;

    // The order the dialog checks and whose notices it hears.
    const std::string& getOrderNo() const { return orderNo; }
    AnyImageView* getQrImage() const { return qrImage; }
    cocos2d::ui::Button* getTipsButton() const { return tipsButton; }
    cocos2d::ui::Button* getPaidButton() const { return paidButton; }

    // The paid button: asks the server once per press.
    void checkPaid();

    // Tells the running game that its purchase was paid.
    static void tellGamePaid();

protected:
    GamePayMoneyDialog(cocos2d::Node* parent, std::string order) : Dialog(parent), orderNo(std::move(order)) {}
    ~GamePayMoneyDialog() override;

    // Puts the order's code into the view.
    virtual void showQrPicture(AnyImageView* view) = 0;
    // What "common_sure" of the tip does besides closing it; it holds copies
    // of what it needs (the tip may outlive this dialog).
    virtual std::function<void()> tipConfirmation() const { return nullptr; }

private:
    void showTip();
    void onOrderState(const OrderStatusCheck::Result& result);

    std::string orderNo;
    AnyImageView* qrImage = nullptr;
    cocos2d::ui::Button* tipsButton = nullptr;
    cocos2d::ui::Button* paidButton = nullptr;
    std::shared_ptr<OrderStatusCheck> statusCheck;
};

// Two-phase creation of a dialog of this family.
template <class D, class Answer>
D* createPayMoneyDialog(Answer answer, cocos2d::Node* parent) {
    return createNode<D>(std::move(answer), parent);
}
