// The in-game WeChat pay payment dialog: the order's QR picture, made by the
// service, and the order checked by its `order_id`.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/GamePayMoneyDialog.h"

class GameWeixinMoneyDialog : public GamePayMoneyDialog {
public:
    // Over parent (null: the running scene); the caller shows it.
    static GameWeixinMoneyDialog* create(ptc::get_wxpay::response answer, cocos2d::Node* parent);

    const ptc::get_wxpay::response& getOrderAnswer() const { return orderAnswer; }

private:
    template <class D, class Answer>
    friend D* createPayMoneyDialog(Answer answer, cocos2d::Node* parent);
    friend struct CreateNodeAccess;
    GameWeixinMoneyDialog(ptc::get_wxpay::response answer, cocos2d::Node* parent)
        : GamePayMoneyDialog(parent, answer.wxpay().order_id()), orderAnswer(std::move(answer)) {}

    void showQrPicture(AnyImageView* view) override;

    ptc::get_wxpay::response orderAnswer;
};
