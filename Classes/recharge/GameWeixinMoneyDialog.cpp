#include "recharge/GameWeixinMoneyDialog.h"

#include "ui/AnyImageView.h"

GameWeixinMoneyDialog* GameWeixinMoneyDialog::create(ptc::get_wxpay::response answer, cocos2d::Node* parent) {
    return createPayMoneyDialog<GameWeixinMoneyDialog>(std::move(answer), parent);
}

void GameWeixinMoneyDialog::showQrPicture(AnyImageView* view) { view->loadImage(orderAnswer.wxpay().code_url(), nullptr, true); }
