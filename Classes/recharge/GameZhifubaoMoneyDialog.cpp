#include "recharge/GameZhifubaoMoneyDialog.h"

#include "ui/AnyImageView.h"

GameZhifubaoMoneyDialog* GameZhifubaoMoneyDialog::create(ptc::get_alipay_json::response answer, cocos2d::Node* parent) {
    return createPayMoneyDialog<GameZhifubaoMoneyDialog>(std::move(answer), parent);
}

void GameZhifubaoMoneyDialog::showQrPicture(AnyImageView* view) { view->loadImage(orderAnswer.alipay().code_url(), nullptr, true); }
