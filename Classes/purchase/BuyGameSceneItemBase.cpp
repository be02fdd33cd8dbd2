/*
 * Carries a gold purchase from the balance check to whatever its answer calls for. buyWithGold
 * either starts purchase or leads to a recharge, and the answer of purchase reloads the page or
 * opens a dialog chosen by the result code. The money dialogs can lead back to buyWithGold with an
 * adjusted charge point, so the balance is checked again on each round. No step stores anything in
 * the entry: the charge point travels by value inside the handlers.
 */
#include "purchase/BuyGameSceneItemBase.h"

#include <utility>

#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "catalogue/GameListGridView.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyVipScene.h"
#include "ui/DismissLater.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Vec2;

namespace {

constexpr int kKeyB = 1005;

// isRunning holds only between a node's onEnter and onExit. An entry whose page lies under a
// pushed scene therefore counts as off the stage too, not only one that was removed.
bool onStage(cocos2d::Node* node) { return node && node->isRunning(); }

bool normalChannel() {
    return !Utils::isPartnerPayChannel() && !Utils::isPartnerChannel() && !Utils::isEnglishChannel();
}

void showNoEnoughMoney(const ptc::chargepoint_entity& chargepoint, cocos2d::Node* parent) {
    if (auto* dialog = GameNoEnoughMoneyDialog::create(true, chargepoint, true, parent, false)) dialog->show();
}

}  // namespace

bool BuyGameSceneItemBase::init() { return cocos2d::ui::Layout::init(); }

cocos2d::Node* BuyGameSceneItemBase::runningScene() { return cocos2d::Director::getInstance()->getRunningScene(); }

void BuyGameSceneItemBase::markOwnGamesStale() { GameListGridView::s_upToDate[kOwnGamesCategory] = false; }

// A balance equal to the price is enough: a price of 500 with 500 gold goes to purchase. The check
// uses the balance known on the client, so the service can still answer that the money is short,
// and purchase has a branch for that.
void BuyGameSceneItemBase::buyWithGold(ptc::chargepoint_entity chargepoint) {
    if (chargepoint.gold() <= MyUser::getGold()) {
        purchase(std::move(chargepoint), true);
        return;
    }
    leadToRecharge(chargepoint);
}

void BuyGameSceneItemBase::leadToRecharge(const ptc::chargepoint_entity& chargepoint) {
    if (!Utils::isPartnerPayChannel() && !Utils::isPartnerOrEnglishChannel()) {
        showNoEnoughMoney(chargepoint, runningScene());
        return;
    }
    // These builds pay on the recharge page: the plain one where the
    // channel cannot price a single charge point.
    RechargeScene* recharge = nullptr;
    // The marker may stand anywhere in the channel name, since find looks for a substring.
    if (Global::getChannelName().find("morvish") != std::string::npos || Utils::isPartnerOrEnglishChannel()) {
        recharge = RechargeScene::create();
    } else {
        recharge = RechargeScene::create(0, 0, chargepoint);
    }
    // The recharge page is pushed on top, so the buy page stays on the scene stack and is there
    // again when the user comes back.
    if (recharge) cocos2d::Director::getInstance()->pushScene(recharge);
}

// Works asynchronously: the handler runs after this method has returned, so it keeps its own
// copies of the charge point and the flag. The helpers take the opposite flag, paid with coins,
// hence !byGold in both calls.
void BuyGameSceneItemBase::purchase(ptc::chargepoint_entity chargepoint, bool byGold) {
    cocos2d::RefPtr<BuyGameSceneItemBase> self(this);
    BuyGameDialog::purchaseChargepoint(
        chargepoint, runningScene(), !byGold,
        [self, chargepoint, byGold](int ret, bool success, std::string msg, ptc::purchase_chargepoint::response) {
            // Success is handled before the stage check on purpose. The game list and the page
            // have to learn of the purchase even if this entry is gone by then, and neither call
            // touches the entry.
            if (success) {
                markOwnGamesStale();
                ui_thread::dispatch(kReloadEvent);
                return;
            }
            // The follow-ups belong to this entry: one that has left the
            // stage meanwhile gets none. They stand over the running scene:
            // inside the entry's clipping list a dialog would be cut and
            // moved by the entry's place.
            if (!onStage(self.get())) return;
            // Result codes other than these two get no follow-up from this handler.
            if (ret == kResultTooLittleMoney) {
                self->showTooLittleMoney(chargepoint, !byGold, runningScene());
            } else if (ret == kResultVipOnly) {
                showVipRequired(msg, runningScene());
            }
        });
}

void BuyGameSceneItemBase::usePointCard(int pointCardId) {
    UserProfile* profile = UserProfile::getInstance();
    ptc::UsePointCardHttp::request request;
    request.set_m("PointCard");
    request.set_a("use_point_card_for_user");
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_account_id(MyUser::getAccountId());
    request.set_id(pointCardId);
    requestWithWaiting(
        request,
        [](int code, const std::string&, ptc::UsePointCardHttp::response* answer) {
            // Both the request's code and the answer's own ret must be 0 before the message is
            // shown, and answer is tested for null before it is read.
            if (code == 0 && answer && answer->ret() == 0) ToastManager::showText(answer->msg());
        },
        kRequestErrorToast, runningScene());
}

// On a normal channel this ends with at most the not-enough-money dialog. Elsewhere a message
// offers a next step: gold in place of coins when coins fell short, or another try through
// buyWithGold when gold did.
void BuyGameSceneItemBase::showTooLittleMoney(const ptc::chargepoint_entity& chargepoint, bool paidWithCoins,
                                              cocos2d::Node* noMoneyParent) {
    const ptc::chargepoint_entity adjusted = buy_game::lowBalanceChargepoint(chargepoint);
    if (normalChannel()) {
        // A coin price falls short silently: the purchase call has shown
        // the server's words.
        if (!paidWithCoins) showNoEnoughMoney(chargepoint, noMoneyParent);
        return;
    }
    DialogMessage* message = DialogMessage::create(runningScene());
    if (!message) return;
    message->setBackKeys({kKeyB});
    // The gold text names the missing amount, not the price: a low-balance price of 800 with 300
    // gold shows 500.
    message->setMessage(paidWithCoins ? Utils::getString("coin_less_tips")
                                      : Utils::formatLocalized("buyvip_blance_tips",
                                                               buy_game::lowBalancePrice(chargepoint) -
                                                                   MyUser::getGold()));
    message->addButton(Utils::getString("common_cancel"), [message](cocos2d::Ref*) { dismissLater(message); }, false);
    // The click can come long after this method has returned, so the handler holds a reference to
    // the entry and checks the stage again at that moment.
    cocos2d::RefPtr<BuyGameSceneItemBase> self(this);
    message->addButton(
        Utils::getString(paidWithCoins ? "to_task_lab" : "recharge_lab"),
        [message, self, adjusted, paidWithCoins](cocos2d::Ref*) {
            dismissLater(message);
            if (!onStage(self.get())) return;
            if (paidWithCoins) {
                self->offerGold(adjusted);
            } else {
                // With the balance still too low, buyWithGold ends in leadToRecharge, which is how
                // a button labelled for recharging gets there. If the balance has grown meanwhile,
                // it buys at once.
                self->buyWithGold(adjusted);
            }
        },
        true);
    message->show();
}

// Second step after a coin shortfall: shows the gold price above the current gold balance.
// Accepting goes through buyWithGold and not straight to purchase, so too little gold leads on to
// a recharge.
void BuyGameSceneItemBase::offerGold(const ptc::chargepoint_entity& adjusted) {
    DialogMessage* offer = DialogMessage::create(runningScene());
    if (!offer) return;
    offer->setBackKeys({kKeyB});
    cocos2d::ui::Layout* content = offer->getContentLayout();
    const cocos2d::Size area = content->getContentSize();
    auto* question = cocos2d::ui::Text::create(
        Utils::formatLocalized("buycheckpoint_coinless_use_gold_tips", adjusted.gold()), "", 36);
    question->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    question->setAnchorPoint(Vec2(0.5f, 0.5f));
    question->setPosition(Vec2(area.width / 2, area.height / 2 + 40));
    content->addChild(question);
    // Rich text lets the coin picture follow the number in the same line, whatever the number's
    // width.
    auto* balance = cocos2d::ui::RichText::create();
    balance->pushBackElement(cocos2d::ui::RichElementText::create(
        1, cocos2d::Color3B::WHITE, 255, Utils::formatLocalized("goldblance_less_lab", MyUser::getGold()), "", 30));
    balance->pushBackElement(
        cocos2d::ui::RichElementImage::create(6, cocos2d::Color3B::WHITE, 255, "image/zerva_gcoin.png"));
    balance->setAnchorPoint(Vec2(0.5f, 0.5f));
    balance->setPosition(Vec2(area.width / 2, area.height / 2 - 20));
    content->addChild(balance);
    offer->addButton(Utils::getString("common_cancel"), [offer](cocos2d::Ref*) { dismissLater(offer); }, false);
    cocos2d::RefPtr<BuyGameSceneItemBase> self(this);
    offer->addButton(
        Utils::getString("buy_by_gold_lab"),
        [offer, self, adjusted](cocos2d::Ref*) {
            dismissLater(offer);
            if (onStage(self.get())) self->buyWithGold(adjusted);
        },
        true);
    offer->show();
}

// Needs no entry, so its handlers hold none and make no stage check.
void BuyGameSceneItemBase::showVipRequired(const std::string& message, cocos2d::Node* parent) {
    DialogMessage* dialog = DialogMessage::create(parent);
    if (!dialog) return;
    dialog->setBackKeys({kKeyB});
    dialog->setMessage(message);
    dialog->addButton(Utils::getString("giveup_buy_lab"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, false);
    dialog->addButton(
        Utils::getString("buyvip_scene_title"),
        [dialog](cocos2d::Ref*) {
            // The dialog closes even when the membership page could not be created.
            if (BuyVipScene* vip = BuyVipScene::create()) cocos2d::Director::getInstance()->pushScene(vip);
            dismissLater(dialog);
        },
        true);
    dialog->show();
}
