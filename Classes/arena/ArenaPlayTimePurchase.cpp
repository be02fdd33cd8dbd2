/*
 * Takes a purchase from the list of price points to its answer. open hands the choice to
 * onChargepointChosen, which either stops at a membership prompt or sends the purchase, and
 * onPurchaseResult clears the expiry or opens a prompt leading on to tasks, recharge or
 * membership. The answers arrive through callbacks that can outlive this object, so those that use
 * it hold a shared liveness flag and test it first.
 */
#include "arena/ArenaPlayTimePurchase.h"

#include <memory>

#include "arena/ArenaParts.h"

#include "base/CCDirector.h"
#include "catalogue/GameListGridView.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyVipScene.h"
#include "recharge/GameNoEnoughMoneyDialog.h"
#include "recharge/RechargeScene.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"
#include "ui/ToastManager.h"

namespace {

// 31 days of 86400 seconds; the week below is 7 of them.
constexpr int kMonthSeconds = 2678400;
constexpr int kWeekSeconds = 604800;

// True when the text stands anywhere in the channel name, not only when it is the whole name.
bool channelNamed(const char* part) { return Global::getChannelName().find(part) != std::string::npos; }

// Pushes the scene unless it could not be made: a null scene on the stack
// would take the director down.
template <class Scene>
void pushIfMade(Scene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

// The channel test is stored as a function and runs when a gold shortage is acted on, not when the
// options are made.
ArenaPlayTimePurchase::Options ArenaPlayTimePurchase::arenaHall() {
    return {"BuyVipWithGameArenaScene", "BuySvipWithGameArenaScene",
            [] { return Utils::isPartnerPayChannel() || Utils::isPartnerOrEnglishChannel(); }};
}

ArenaPlayTimePurchase::Options ArenaPlayTimePurchase::cardHall() {
    return {"BuyVipWithGameCardArenaScene", "BuySvipWithGameCardArenaScene", [] {
                return channelNamed("pindrel") || channelNamed("kalvento") || channelNamed("morvish") ||
                       Utils::isPartnerOrEnglishChannel();
            }};
}

ArenaPlayTimePurchase::ArenaPlayTimePurchase(cocos2d::Node* owner, ptc::game_entity* record, Options setup)
    : hall(owner), game(record), options(std::move(setup)) {}

// The period is matched exactly, so every length other than the two constants reads as a day:
// 604800 paid in gold gives "Gold-Week", while 30 days (2592000) paid in coins gives "Coin-Day".
std::string ArenaPlayTimePurchase::purchaseText(const ptc::chargepoint_entity& chargepoint, bool payWithGold) {
    const int seconds = chargepoint.deadline_time_increase();
    const char* period = seconds == kMonthSeconds ? "-Month" : seconds == kWeekSeconds ? "-Week" : "-Day";
    return std::string(payWithGold ? "Gold" : "Coin") + period;
}

void ArenaPlayTimePurchase::open() {
    // An action of 2 or less ends in the toast, before the dialog statistic is reported; 3 and
    // above get the offer.
    if (game->action() <= 2) {
        ToastManager::showText(Utils::formatLocalized("can_not_buy_game_tips", game->game_name().c_str()));
        return;
    }
    Utils::reportAction(kBuyDialogAction, "");
    const auto live = alive.share();
    BuyGameDialog* dialog = BuyGameDialog::create(
        hall, game->chargepoints(),
        [this, live](ptc::chargepoint_entity chargepoint, bool payWithGold) {
            if (*live) onChargepointChosen(std::move(chargepoint), payWithGold);
        },
        game->forbid_gift() != 1);
    if (dialog) dialog->show();
}

// The statistic is sent before the membership check, so a choice that ends at the prompt is
// counted too.
void ArenaPlayTimePurchase::onChargepointChosen(ptc::chargepoint_entity chargepoint, bool payWithGold) {
    Utils::reportAction(kPurchaseAction, purchaseText(chargepoint, payWithGold));
    const char* messageKey = nullptr;
    const char* buyKey = nullptr;
    // Gold buys without any membership. For coins the SVIP need is tested first: with both levels
    // set, a VIP who is not an SVIP gets the SVIP prompt with the upgrade label, and a user with
    // neither gets it with the buy label.
    if (!payWithGold) {
        if (game->svip_level() > 0 && !MyUser::isSvip()) {
            messageKey = "normal_user_buy_svipgame_tips";
            buyKey = MyUser::isVip() ? "update_svip_lab" : "buy_svip_lab";
        } else if (game->vip_level() > 0 && !MyUser::isVip()) {
            messageKey = "normal_user_buy_vipgame_tips";
            buyKey = "buy_vip_lab";
        }
    }
    const auto live = alive.share();
    if (messageKey) {
        DialogMessage* membership = DialogMessage::create(hall);
        if (!membership) return;
        membership->setMessage(Utils::getString(messageKey));
        membership->addButton(Utils::getString("common_cancel"), false);
        membership->addButton(
            Utils::getString(buyKey),
            [this, live, membership](cocos2d::Ref*) {
                // Closing goes through closeSoon because this lambda belongs to a button of the
                // dialog; freed at once, it would take the captured values with it before the next
                // line reads them.
                arena_parts::closeSoon(membership);
                if (*live) buyMembership();
            },
            true);
        membership->show();
        // The purchase is not kept for later: after getting the membership the user chooses the
        // price point again.
        return;
    }
    // The third argument is the reverse of payWithGold: true means coins.
    BuyGameDialog::purchaseChargepoint(
        chargepoint, hall, !payWithGold,
        [this, live, chargepoint, payWithGold](int ret, bool, std::string msg, ptc::purchase_chargepoint::response) {
            if (*live) onPurchaseResult(chargepoint, payWithGold, ret, msg);
        });
}

// A user who is already a VIP is counted under the SVIP event, whatever levels the game asks for.
void ArenaPlayTimePurchase::buyMembership() {
    // The event follows the game's needs, not the prompt: a game that needs
    // both, bought by a user with neither, shows the SVIP prompt and counts
    // as a VIP sale.
    System::sendAnalyticsEvent(game->vip_level() > 0 && !MyUser::isVip() ? options.vipEvent : options.svipEvent);
    pushIfMade(BuyVipScene::create());
}

void ArenaPlayTimePurchase::onPurchaseResult(const ptc::chargepoint_entity& chargepoint, bool payWithGold, int ret,
                                             const std::string& msg) {
    // Success marks the play-time list as out of date and sets the hall's own record to unexpired,
    // so the hall need not fetch it again to see the change. Codes other than the three tested
    // here open no prompt.
    if (ret == 0) {
        GameListGridView::s_upToDate[kPlayTimeCategory] = false;
        game->set_expired(0);
        return;
    }
    const auto live = alive.share();
    if (ret == kNotEnoughMoney) {
        DialogMessage* shortage = DialogMessage::create(nullptr);
        if (!shortage) return;
        // The gold text names what is missing: a price of 500 with 320 in hand gives 180. The coin
        // text carries no figure.
        shortage->setMessage(payWithGold
                                 ? Utils::formatLocalized("buyvip_blance_tips", chargepoint.gold() - MyUser::getGold())
                                 : Utils::getString("coin_less_tips"));
        shortage->addButton(Utils::getString("common_cancel"), false);
        shortage->addButton(
            Utils::getString(payWithGold ? "recharge_lab" : "to_task_lab"),
            [this, live, shortage, chargepoint, payWithGold](cocos2d::Ref*) {
                arena_parts::closeSoon(shortage);
                if (*live) onShortageAction(chargepoint, payWithGold);
            },
            true);
        shortage->show();
    } else if (ret == kRefusedWithVipOffer) {
        DialogMessage* refusal = DialogMessage::create(hall);
        if (!refusal) return;
        refusal->setMessage(msg);
        refusal->addButton(Utils::getString("giveup_buy_lab"), false);
        // This callback touches nothing of the purchase object, so it needs no liveness test.
        refusal->addButton(
            Utils::getString("buyvip_scene_title"),
            [refusal](cocos2d::Ref*) {
                pushIfMade(BuyVipScene::create());
                arena_parts::closeSoon(refusal);
            },
            true);
        refusal->show();
    }
}

void ArenaPlayTimePurchase::onShortageAction(const ptc::chargepoint_entity& chargepoint, bool payWithGold) {
    if (!payWithGold) {
        pushIfMade(TasksScene::create());
        return;
    }
    // An unset function is tested first, since calling an empty std::function throws. Without
    // direct recharge the dialog opens over the hall, which stays on the stack.
    if (!options.rechargesDirectly || !options.rechargesDirectly()) {
        if (auto* dialog = GameNoEnoughMoneyDialog::create(true, chargepoint, true, hall)) dialog->show();
        return;
    }
    // On these channels the recharge page opens without the price point; elsewhere it is given the
    // one the user tried to buy.
    const bool plain = channelNamed("morvish") || Utils::isPartnerOrEnglishChannel();
    RechargeScene* page = plain ? RechargeScene::create() : RechargeScene::create(0, 0, chargepoint);
    // Leaving the recharge page returns below the hall; without a page the
    // hall stays.
    if (!page) return;
    cocos2d::Director::getInstance()->replaceScene(page);
}
