/*
 * Gathers purchase steps that other pages start with a single call. Each dialog's buttons carry
 * copies of the records, because they are pressed long after the call has returned. A gift goes
 * from confirmation to request to onGiftAnswer(), which sorts the outcome and, for a wallet too
 * low, falls back on the same showBalanceTooLow() that callers use directly.
 */
#include "recharge/PurchaseHelper.h"

#include "api/catalogue/ChargepointPurchase.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "core/PurchasedAccount.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeHooks.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace PurchaseHelper {

namespace {

constexpr int kActionGiftRefused = 50;

// Accepts null, so a page that could not be created is simply not pushed.
void pushPage(ZervaScene* page) {
    if (page) cocos2d::Director::getInstance()->pushScene(page);
}

// Handles three cases: no usable answer, a purchase made, and a refusal. Only the balance refusal
// gets a dialog and a statistics report; other refusals show the server's message.
void onGiftAnswer(const ptc::chargepoint_entity& gift, int code, const ptc::purchase_chargepoint::response* answer) {
    if (code != 0 || !answer) {
        // The gift may have been paid for: the giver's wallet is asked again.
        purchased_account::answerLost(code);
        return;
    }
    switch (ptc::ChargepointPurchase::outcomeOf(answer->ret())) {
    case ptc::ChargepointPurchase::Outcome::Bought:
        purchased_account::take(*answer);
        // Null when the purchase gained no coupons. The dialog comes through a hook that may be
        // empty, and the message below is shown either way.
        if (const ptc::gain_coupon_entity* gained = ptc::ChargepointPurchase::gainedCoupons(*answer)) {
            if (rechargeHooks().showGainedCoupons) rechargeHooks().showGainedCoupons(*gained);
        }
        ToastManager::showText(answer->msg());
        break;
    case ptc::ChargepointPurchase::Outcome::BalanceTooLow:
        showBalanceTooLow(gift);
        Utils::reportAction(kActionGiftRefused, ptc::ChargepointPurchase::statisticsText(
                                                    gift, ptc::ChargepointPurchase::Currency::Gold, true));
        break;
    default:
        ToastManager::showText(answer->msg());
        break;
    }
}

}  // namespace

// The gold dialog serves builds that are neither partner-pay nor partner or English; the others
// get a plain message with a way to the recharge page.
void showBalanceTooLow(ptc::chargepoint_entity chargepoint) {
    if (!Utils::isPartnerPayChannel() && !Utils::isPartnerOrEnglishChannel()) {
        if (auto* dialog = GameNoEnoughMoneyDialog::create(true, chargepoint, true, nullptr)) dialog->show();
        return;
    }
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setBackKeys({ZervaScene::kKeyB});
    // The text names the gap, not the price: a charge point of 500 gold against a wallet of 320
    // gives 180.
    message->setMessage(Utils::formatLocalized("buyvip_blance_tips", chargepoint.gold() - MyUser::getGold()));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("recharge_lab"),
        [message, chargepoint](cocos2d::Ref*) {
            message->dismiss();
            // The plain page drops the charge point; otherwise the page opens with it, so the
            // player can go on paying for the same item.
            const bool plainPage = Utils::isPartnerOrEnglishChannel() ||
                                   Global::getChannelName().find("morvish") != std::string::npos;
            pushPage(plainPage ? RechargeScene::create() : RechargeScene::create(0, 0, chargepoint));
        },
        true);
    message->show();
}

void pushRechargeScene(ptc::chargepoint_entity) { pushPage(RechargeScene::create()); }

// Nothing is bought until the second button is pressed; cancelling sends no request.
void giftChargepoint(ptc::chargepoint_entity chargepoint, ptc::userinfo friendUser) {
    DialogMessage* message = DialogMessage::create(nullptr);
    if (!message) return;
    message->setMessage(Utils::formatLocalized("gift_chargepoint_dialog_tips", chargepoint.gold(),
                                               friendUser.nickname(), chargepoint.name()));
    message->addButton(Utils::getString("common_cancel"), false);
    message->addButton(
        Utils::getString("gameinfo_buy_lab"),
        [message, chargepoint, friendUser](cocos2d::Ref*) {
            // The request gets the friend's id as an argument of its own; this copy carries it
            // too, for the balance dialog and the statistics text after a refusal.
            ptc::chargepoint_entity gift = chargepoint;
            gift.set_to_account_id(friendUser.id());
            requestWithWaiting(ptc::ChargepointPurchase::forGift(chargepoint, friendUser.id()),
                               [gift](int code, const std::string&, ptc::purchase_chargepoint::response* answer) {
                                   onGiftAnswer(gift, code, answer);
                               },
                               kRequestErrorToastFailedTransfer);
            // Dismissed once the request is sent; the answer handler holds the gift copy and does
            // not touch the dialog.
            message->dismiss();
        },
        true);
    message->show();
}

// Only passes the call on; the start values and the callback go to the check unchanged.
void requestCanUseHevc(ptc::HevcCheck::Start start, std::function<void()> done) {
    ptc::HevcCheck::run(start, std::move(done));
}

}  // namespace PurchaseHelper
