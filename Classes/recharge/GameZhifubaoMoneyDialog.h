// The in-game Alipay payment dialog: the order's QR picture, made by the
// service, and the order checked by its `out_trade_no`.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/GamePayMoneyDialog.h"

class GameZhifubaoMoneyDialog : public GamePayMoneyDialog {
public:
    // Over parent (null: the running scene); the caller shows it.
    static GameZhifubaoMoneyDialog* create(ptc::get_alipay_json::response answer, cocos2d::Node* parent);

    const ptc::get_alipay_json::response& getOrderAnswer() const { return orderAnswer; }

private:
    template <class D, class Answer>
    friend D* createPayMoneyDialog(Answer answer, cocos2d::Node* parent);
    friend struct CreateNodeAccess;
    GameZhifubaoMoneyDialog(ptc::get_alipay_json::response answer, cocos2d::Node* parent)
        : GamePayMoneyDialog(parent, answer.alipay().out_trade_no()), orderAnswer(std::move(answer)) {}

    void showQrPicture(AnyImageView* view) override;

    ptc::get_alipay_json::response orderAnswer;
};
