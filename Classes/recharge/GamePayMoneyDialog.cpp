/*
 * Common part of the in-game payment dialogs: it shows a QR picture and learns in two ways whether
 * the order has been paid. A payment push naming this order and a press of the "paid" button both
 * start the same status check, and onOrderState receives either result. The first paid result
 * tells the game scene through an event, and a paid result closes the dialog. orderNo must hold
 * the order's number before either way can work.
 */
#include "recharge/GamePayMoneyDialog.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "net/HttpFailureText.h"
#include "platform/System.h"
#include "recharge/InGameDialogPanel.h"
#include "recharge/PaymentPush.h"
#include "ui/AnyImageView.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {
const cocos2d::Size kContentSize(1100, 735);
constexpr float kQrSide = 300;
}  // namespace

GamePayMoneyDialog::~GamePayMoneyDialog() {
    // Gives back the reference obtained from OrderStatusCheck::create in init. The test covers a
    // dialog whose init stopped before that point.
    if (statusCheck) statusCheck->release();
}

bool GamePayMoneyDialog::init() {
    if (!Dialog::init()) {
        return false;
    }
    cocos2d::ui::Layout* content = InGameDialogPanel::build(this, kContentSize, 632);

    auto* box = cocos2d::ui::Layout::create();
    box->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    box->setBackGroundColor(cocos2d::Color3B::WHITE);
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(cocos2d::Size(kQrSide, kQrSide));
    box->setAnchorPoint(Vec2(0.5f, 0.5f));
    box->setPosition(Vec2(550, 420));
    content->addChild(box);
    qrImage = AnyImageView::create(false);
    qrImage->ignoreContentAdaptWithSize(false);
    qrImage->setContentSize(cocos2d::Size(kQrSide, kQrSide));
    qrImage->setPosition(Vec2(kQrSide / 2, kQrSide / 2));
    qrImage->setTouchEnabled(true);
    qrImage->addClickEventListener([this](cocos2d::Ref*) { showTip(); });
    box->addChild(qrImage);
    // Called once the image has its size and its place in the white box, so the picture is put
    // into a finished 300 x 300 widget.
    showQrPicture(qrImage);

    // Created before the push listener and the paid button, because both use statusCheck without
    // testing it.
    statusCheck = OrderStatusCheck::create([this](const OrderStatusCheck::Result& result) { onOrderState(result); });
    PaymentPush::listen(this, [this](const ptc::order_status_entity& notice) {
        // Notices for other orders are ignored. orderNo is read when a notice arrives, not when
        // the listener is registered.
        if (notice.order_id() == orderNo) statusCheck->run(orderNo, OrderStatusCheck::Reason::Notified);
    });

    tipsButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                             Widget::TextureResType::PLIST);
    tipsButton->setScale9Enabled(true);
    tipsButton->ignoreContentAdaptWithSize(false);
    tipsButton->setContentSize(cocos2d::Size(490, 128));
    tipsButton->setTitleFontSize(36);
    tipsButton->setTitleText(Utils::getString("game_menu_move_game_pay_tips"));
    tipsButton->setPosition(Vec2(550, 210));
    tipsButton->addClickEventListener([this](cocos2d::Ref*) { showTip(); });
    content->addChild(tipsButton);

    paidButton = cocos2d::ui::Button::create("image/game_buy_success_normal.png", "image/game_buy_success_focus.png");
    paidButton->setPosition(Vec2(550, 95));
    paidButton->addClickEventListener([this](cocos2d::Ref*) { checkPaid(); });
    content->addChild(paidButton);
    // After the scan the user presses "paid": keys and gamepad start there.
    FocusManager::setFocus(paidButton);
    return true;
}

// Reached from both the QR picture and the tips button. Only the confirming button runs the
// dialog's own action; cancel has none.
void GamePayMoneyDialog::showTip() {
    DialogMessage* tip = DialogMessage::create(nullptr);
    if (!tip) return;
    tip->setMessage(Utils::getString("game_menu_chongzhi_tips_third_channel"));
    tip->addButton(Utils::getString("common_cancel"), false);
    tip->addButton(
        Utils::getString("common_sure"),
        [confirm = tipConfirmation(), tip](cocos2d::Ref*) {
            if (confirm) confirm();
            tip->dismiss();
        },
        true);
    tip->show();
}

// The reason Asked makes onOrderState report an unpaid order or a missing answer, which it keeps
// quiet about after a push.
void GamePayMoneyDialog::checkPaid() { statusCheck->run(orderNo, OrderStatusCheck::Reason::Asked); }

// Uses the same scene event as the low-balance dialog's request to leave the game; the name inside
// the data tells the two apart.
void GamePayMoneyDialog::tellGamePaid() {
    ZervaEventData* data = ZervaEventData::create(kBuyGameSuccess, 0);
    System::sendAnalyticsEvent("BuyGameUsingGoldSuccessWithGameScene");
    ui_thread::dispatch(kGameSceneEvent, data);
}

void GamePayMoneyDialog::onOrderState(const OrderStatusCheck::Result& result) {
    using State = OrderStatusCheck::State;
    if (result.state == State::Paid) {
        // Once per order, whichever check learnt it first.
        if (result.firstSuccess) {
            if (!result.ownerGone) {
                ToastManager::showKey("game_menu_move_game_zhifubao_success_tips");
            }
            tellGamePaid();
        }
        if (!result.ownerGone) dismiss();
        return;
    }
    // Past this point only a check the user asked for is answered on screen: an unpaid result
    // after a push ends here, while the same result after a press shows the failure toast and
    // leaves the dialog open for another try.
    if (result.ownerGone || result.reason != OrderStatusCheck::Reason::Asked) return;
    if (result.state == State::Unpaid) {
        ToastManager::showKey("game_menu_move_game_zhifubao_failure_tips");
    } else if (result.state == State::NoAnswer) {
        ToastManager::showText(httpFailureText(result.code));
    }
}
