#include "recharge/GameQQMoneyDialog.h"

#include "ui/AnyImageView.h"

GameQQMoneyDialog* GameQQMoneyDialog::create(ptc::getQQpayOrderInfo::response answer, cocos2d::Node* parent) {
    return createPayMoneyDialog<GameQQMoneyDialog>(std::move(answer), parent);
}

void GameQQMoneyDialog::showQrPicture(AnyImageView* view) { view->loadImage(orderAnswer.QPay().code_url(), nullptr, true); }
