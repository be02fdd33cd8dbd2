/*
 * Sells special-ninja tokens in steps that hand over to each other: the list request fills the
 * offer dialog, a clicked pack goes to the purchase, and a purchase refused for lack of gold leads
 * to the recharge prompt. The chosen charge point is copied through all of these steps, so the
 * recharge concerns the very pack the user clicked. Which recharge page opens depends on the sales
 * channel.
 */
#include "start/TokenOffer.h"

#include <string>

#include "api/records/calls_shop.h"
#include "2d/CCScene.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/BuyTokenDialog.h"
#include "ui/DialogClose.h"
#include "purchase/BuyGameDialog.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/ZervaScene.h"

namespace {

// The one failure code answered here, with the recharge prompt. Other failures get no message from
// this callback.
constexpr int kBalanceTooLow = -108;

cocos2d::Scene* runningScene() { return cocos2d::Director::getInstance()->getRunningScene(); }

// Outside the partner and English channels a dialog over the running scene is enough; the others
// get the full recharge page.
void rechargeFor(const ptc::chargepoint_entity& point) {
    if (!Utils::isPartnerPayChannel() && !Utils::isPartnerOrEnglishChannel()) {
        if (auto* money = GameNoEnoughMoneyDialog::create(true, point, true, runningScene(), false)) money->show();
        return;
    }
    cocos2d::Director* director = cocos2d::Director::getInstance();
    // The running page is taken off first, so the recharge page replaces it and does not stack on
    // top.
    if (cocos2d::ZervaVirtualScene* page = director->getRunningVirtualScene()) director->removeScene(page);
    // These channels open the recharge page without a pack; the remaining partner channels hand it
    // the charge point.
    const bool plain =
        Utils::isPartnerOrEnglishChannel() || Global::getChannelName().find("morvish") != std::string::npos;
    RechargeScene* recharge = plain ? RechargeScene::create() : RechargeScene::create(0, 0, point);
    if (recharge) director->pushScene(recharge);
}

// The gap is worked out when the prompt appears: a pack of 500 gold with 320 in the account
// reports 180 missing.
void showBalanceTooLow(const ptc::chargepoint_entity& point) {
    auto* box = DialogMessage::create(nullptr);
    if (!box) return;
    // As computed: the balance may have moved since the offer.
    box->setMessage(Utils::formatLocalized("buyvip_blance_tips", point.gold() - MyUser::getGold()));
    box->addButton(Utils::getString("common_cancel"), false);
    box->addButton(
        Utils::getString("recharge_lab"),
        [box, point](cocos2d::Ref*) {
            // The box is only marked for closing here; it goes after the handler has ended, so
            // `point` can still be used on the next line.
            closeAfterThisHandler(box);
            rechargeFor(point);
        },
        true);
    box->setBackKeys({ZervaScene::kKeyB});
    box->show();
}

void showOffer(const ptc::special_ninja_entity& info) {
    BuyTokenDialog* dialog = BuyTokenDialog::create(runningScene());
    if (!dialog) return;
    // Both packs are copied out of the answer, because the buttons are pressed after the answer's
    // callback has returned.
    const ptc::chargepoint_entity one = info.chargepoint().one();
    const ptc::chargepoint_entity ten = info.chargepoint().ten();
    dialog->setOneToken(
        [dialog, one](cocos2d::Ref*) {
            // The purchase starts before the dialog is told to close, and its later prompts use
            // the running scene, not this dialog.
            buyNinjaTokens(one);
            closeAfterThisHandler(dialog);
        },
        one);
    dialog->setTenToken(
        [dialog, ten](cocos2d::Ref*) {
            buyNinjaTokens(ten);
            closeAfterThisHandler(dialog);
        },
        ten);
    dialog->show();
}

} // namespace

void offerNinjaTokens() {
    ptc::getSpecialNinjaList::request request;
    request.set_m("G16");
    request.set_a("special_ninja");
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::getSpecialNinjaList::response* answer) {
            // The transport code, the answer itself and the API's own result must all be good
            // before the packs are read; otherwise no offer appears.
            if (code != 0 || !answer || answer->ret() != 0) return;
            showOffer(answer->info());
        },
        kRequestErrorToast);
}

// The pack is taken by value and captured again, since the purchase result comes later and the
// recharge prompt still needs its price.
void buyNinjaTokens(ptc::chargepoint_entity point) {
    BuyGameDialog::purchaseChargepoint(
        point, runningScene(), false,
        [point](int ret, bool success, std::string, ptc::purchase_chargepoint::response) {
            if (success) {
                ToastManager::showKey("buy_token_success_tips");
            } else if (ret == kBalanceTooLow) {
                showBalanceTooLow(point);
            }
        });
}
