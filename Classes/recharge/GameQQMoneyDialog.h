// The in-game QQ wallet payment dialog: the order's QR picture, made by the
// service, and the order checked by its `order_id`.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/GamePayMoneyDialog.h"

class GameQQMoneyDialog : public GamePayMoneyDialog {
public:
    // Over parent (null: the running scene); the caller shows it.
    static GameQQMoneyDialog* create(ptc::getQQpayOrderInfo::response answer, cocos2d::Node* parent);

    const ptc::getQQpayOrderInfo::response& getOrderAnswer() const { return orderAnswer; }

private:
    template <class D, class Answer>
    friend D* createPayMoneyDialog(Answer answer, cocos2d::Node* parent);
    friend struct CreateNodeAccess;
    GameQQMoneyDialog(ptc::getQQpayOrderInfo::response answer, cocos2d::Node* parent)
        : GamePayMoneyDialog(parent, answer.QPay().order_id()), orderAnswer(std::move(answer)) {}

    void showQrPicture(AnyImageView* view) override;

    ptc::getQQpayOrderInfo::response orderAnswer;
};
