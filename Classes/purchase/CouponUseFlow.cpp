/*
 * Decides what using a coupon leads to and carries it out. useCardTick is the way in: it refuses a
 * coupon by its state, then chooses by the number of its games and its sub-type, and either opens
 * a scene or hands the coupon to another method. Those methods pass the coupon by value, because
 * their callbacks run after the caller has returned. Each callback that needs the flow also holds
 * a shared life flag and gives up when the flow is gone.
 */
#include "purchase/CouponUseFlow.h"

#include <memory>
#include <string>
#include <utility>

#include "api/records/calls_shop.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "purchase/BuyGameRules.h"
#include "purchase/BuyVipScene.h"
#include "purchase/CouponGameListScene.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/PageRegistry.h"
#include "ui/ToastManager.h"

const char* const EXCHANGE_SUCCESS_ACTION = "exchange_success_action";

namespace {

// The save market's action number.
constexpr int kOpenSaveMarket = 49;

// Takes the result of a create call directly; a null scene is ignored.
void push(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

// A request about one coupon, by the coupon's own id.
template <class Request>
Request couponRequest(const char* action, int couponId) {
    Request request;
    fillRequestIdentity(request, "Coupon", action);
    request.set_coupon_id(couponId);
    return request;
}

// A word to the player with the one button that closes it.
void showNotice(const std::string& text) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setMessage(text);
    dialog->addButton(Utils::getString("common_sure"), [dialog](cocos2d::Ref*) { dismissLater(dialog); }, true);
    dialog->show();
}

}  // namespace

CouponUseFlow::CouponUseFlow(cocos2d::Node* givenHost) : host(givenHost) {}

CouponUseFlow::CouponUseFlow(cocos2d::Node* givenHost, Settings givenSettings)
    : host(givenHost), settings(std::move(givenSettings)) {}

// The number of games comes before the sub-type. Two or more games open the list whatever the
// sub-type is; a single game is handled for sub-types 2 and 4 only; the switch is reached with no
// games at all. So sub-type 3 opens the VIP page only for a coupon without games.
void CouponUseFlow::useCardTick(ptc::coupon_entity coupon) {
    // Each check tests its own field: with the presence rule, a record
    // without that field passes it.
    const bool all = !settings.statesOnlyWhenPresent;
    if ((all || coupon.has_status()) && coupon.status() > 0) return ToastManager::showKey("card_disenable_toast_tips");
    if ((all || coupon.has_coupon_status()) && coupon.coupon_status() != 0) {
        // State 1 has a text of its own; any other non-zero state gets the second one.
        return ToastManager::showKey(coupon.coupon_status() == 1 ? "card_used_tips" : "card_exceed_tips");
    }
    const size_t games = coupon.games().size();
    const int subType = coupon.sub_type();
    if (games >= 2) return push(CouponGameListScene::create(coupon));
    if (games == 1) {
        if (subType == 2) return confirmUnlessOwned(std::move(coupon));
        if (subType == 4) return push(GameDetailScene::create(coupon.games().front()));
        return;
    }
    switch (subType) {
    case 1: return showUseCardDialog(std::move(coupon));
    case 3: return push(BuyVipScene::create());
    case 5: return getModListByCoupon(std::move(coupon));
    case 6: return showMessage();
    default: return;
    }
}

void CouponUseFlow::showMessage() {
    showNotice(Utils::getString("coupon_use_tips1"));
    // Optional, and called right after the notice is put up, not when the player closes it.
    if (settings.onMessageShown) settings.onMessageShown();
}

// The coupon carries only game ids, so the full records are fetched to learn whether the player
// owns its game. If he does, a notice replaces the dialog. A failed request, or an answer without
// that game, still leads to the dialog, so this check never blocks the coupon by itself.
void CouponUseFlow::confirmUnlessOwned(ptc::coupon_entity coupon) {
    auto alive = life.share();
    requestWithWaiting(
        couponRequest<ptc::getGameListByCoupon::request>("get_gamelist_by_coupon", coupon.id()),
        [this, alive, coupon](int code, const std::string&, ptc::getGameListByCoupon::response* answer) {
            // Tested before anything else, since showUseCardDialog below is called on this object.
            if (!*alive) return;
            const int gameId = coupon.games().empty() ? -1 : coupon.games().front();
            if (code == 0 && answer && answer->ret() == 0) {
                for (const ptc::game_entity& game : answer->result()) {
                    if (game.game_id() != gameId || !buy_game::playerOwnsGame(game)) continue;
                    return showNotice(Utils::format(Utils::getString("coupon_game_owned_tips").c_str(),
                                                    game.game_name().c_str(), coupon.title().c_str()));
                }
            }
            showUseCardDialog(coupon);
        },
        kRequestErrorSilent, nullptr, host);
}

void CouponUseFlow::showUseCardDialog(ptc::coupon_entity coupon) {
    DialogMessage* dialog = DialogMessage::create(nullptr);
    if (!dialog) return;
    dialog->setMessage(Utils::format(Utils::getString("use_card_dialog_tips").c_str(), coupon.title().c_str()));
    dialog->addButton(Utils::getString("common_cancel"), false);
    // The host may be gone by the time the button is pressed: the button
    // reaches it only while its flow lives and it is still on the stage.
    auto alive = life.share();
    CouponUseFlow* flow = this;
    dialog->addButton(
        Utils::getString("use_lab"),
        [dialog, coupon, alive, flow](cocos2d::Ref*) {
            // -1 stands for no game; exchangeCoupon then leaves the game id out of the request.
            const int gameId = coupon.games().empty() ? -1 : coupon.games().front();
            // The order matters: the host is read through the flow, so the flow must be known to
            // live first.
            if (*alive && waiting_request::isPresent(flow->host)) flow->exchangeCoupon(coupon.user_coupon_id(), gameId);
            if (coupon.sub_type() == 2) Utils::dispatchAdShow("use_coupon");
            dismissLater(dialog);
        },
        true);
    dialog->show();
}

void CouponUseFlow::exchangeCoupon(int userCouponId, int gameId) {
    ptc::UseCouponExchangetGame::request request;
    fillRequestIdentity(request, "Coupon", "exchange_coupon");
    request.set_user_coupon_id(userCouponId);
    // Only a positive id is set, so the field stays unset for a coupon without a game.
    if (gameId > 0) request.set_game_id(gameId);
    auto alive = life.share();
    requestWithWaiting(
        request,
        [this, alive](int code, const std::string&, ptc::UseCouponExchangetGame::response* answer) {
            // The life flag is checked before the settings are read, as they belong to the flow.
            if (code != 0 || !answer || answer->ret() != 0 || !*alive) return;
            ToastManager::showKey("exchanget_success_tips");
            // Exactly one of the two is told: a callback, if set, takes the place of the
            // dispatched action. Code that waits for the action hears nothing from a flow with its
            // own callback.
            if (settings.onExchanged) {
                settings.onExchanged();
            } else {
                ui_thread::dispatch(EXCHANGE_SUCCESS_ACTION);
            }
        },
        kRequestErrorToast, nullptr, host);
}

// Uses nothing of a flow, so the coupon's list scene can call it without having one. The page gets
// both the game and the charge point.
void CouponUseFlow::openSaveMarket(const ptc::mod_entity& mod) {
    ptc::action_params_entity params;
    params.set_game_id(mod.game_id());
    params.set_chargepoint_id(mod.chargepoint_id());
    openPage(kOpenSaveMarket, PageParams::fromRecord(params));
}

// Fetches the extras the coupon can buy and skips the choice when there is none to make. Two or
// more open the list scene, a single one opens its save market directly, and an empty answer opens
// nothing.
void CouponUseFlow::getModListByCoupon(ptc::coupon_entity coupon) {
    auto alive = life.share();
    requestWithWaiting(
        couponRequest<ptc::GetModListByCoupon::request>("get_modlist_by_coupon", coupon.id()),
        [this, alive, coupon](int code, const std::string&, ptc::GetModListByCoupon::response* answer) {
            if (code != 0 || !answer || answer->ret() != 0 || !*alive) return;
            modList = answer->result();
            if (modList.size() >= 2) {
                // The scene takes its list by value, so it does not depend on this flow's modList
                // afterwards.
                push(CouponGameListScene::create(coupon, modList));
            } else if (modList.size() == 1) {
                openSaveMarket(modList.front());
            }
        },
        kRequestErrorToast, nullptr, host);
}
