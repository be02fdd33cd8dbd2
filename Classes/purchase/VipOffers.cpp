/*
 * Supplies the membership dialogs with their requests, price rules, tab widgets and key hooks, as
 * free functions without state of their own. An offers request hands its result to the caller's
 * callback. A purchase goes through buyPeriod(), which updates the account first, then tells the
 * selling dialog if it is still present, and last announces the bought term. goldLessCopy()
 * prepares the charge point that such a dialog gets back with the answer.
 */
#include "purchase/VipOffers.h"

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCRefPtr.h"
#include "api/catalogue/ChargepointPurchase.h"
#include "api/social/RequestWithWaiting.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/PurchasedAccount.h"
#include "purchase/SignWardDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/ToastManager.h"

namespace vip_offers {

using cocos2d::ui::Widget;

namespace {
const cocos2d::Color3B kUnselectedTitle(188, 188, 188);
}

HttpGet* requestOffers(cocos2d::Node* owner, LivenessToken::Share alive, OffersCallback onOffers) {
    ptc::get_buyvip_chargepoints::request request;
    request.set_m("money");
    request.set_a("svip_vip_chargepoints");
    UserProfile* profile = UserProfile::getInstance();
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_ver(Global::getVersionCode());
    return request.send(
        [owner, alive = std::move(alive), onOffers = std::move(onOffers)](
            int code, const std::string&, ptc::get_buyvip_chargepoints::response* answer) {
            // This test has to come first: the owner is a plain pointer, and once the token is
            // false even isRunning() would touch a freed node.
            if (!*alive) return;
            const bool usable = code == 0 && answer && answer->ret() == 0 && owner->isRunning();
            // The pointer leads into the answer, so a callback that needs the offers later has to
            // copy them.
            onOffers(usable ? &answer->vip_info() : nullptr);
        },
        HTTP_REQUEST_TIMEOUT);
}

// A reduced price of 0 or less means there is none: gold 100 with less_gold 80 gives 80, with
// less_gold 0 it gives 100.
int chargedGold(const ptc::chargepoint_entity& point) {
    return point.less_gold() > 0 ? point.less_gold() : point.gold();
}

// Coupons are matched against the charged price, not the listed one. With gold 100, less_gold 80
// and coupons at 90 and 80, the copy gets gold 80 and the id and rmb of the second coupon.
ptc::chargepoint_entity goldLessCopy(const ptc::chargepoint_entity& point) {
    ptc::chargepoint_entity copy = point;
    const int price = chargedGold(point);
    copy.set_gold(price);
    // Replaces whatever id the charge point carried, so without a match no old coupon stays
    // selected.
    copy.set_user_coupon_id(-1);
    copy.set_rmb(point.rmb());
    for (const ptc::chargepoint_coupon_entity& offer : point.coupon()) {
        if (offer.gold() == price) {
            copy.set_user_coupon_id(offer.user_coupon_id());
            copy.set_rmb(offer.rmb());
            break;
        }
    }
    return copy;
}

// Three outcomes: a transfer failure passes null to the handler, a refusal (code 0, ret not 0)
// passes the answer but leaves account and event alone, and a success does all the steps. The
// request is built from the original point, never from the copy.
void buyPeriod(cocos2d::Node* owner, const ptc::chargepoint_entity& point, ptc::chargepoint_entity copy,
               PurchaseAnswer onAnswer) {
    // Captured by the callback below, this reference keeps the owner valid until the answer is
    // handled, even if its dialog was closed meanwhile.
    cocos2d::RefPtr<cocos2d::Node> held(owner);
    requestWithWaiting(
        ptc::ChargepointPurchase::forVipPeriod(point),
        [held, point, copy = std::move(copy), onAnswer = std::move(onAnswer)](
            int code, const std::string&, ptc::purchase_chargepoint::response* answer) {
            const bool bought = code == 0 && answer && answer->ret() == 0;
            // The service has charged the account whether or not the dialog
            // that sold the term is still there to hear it.
            if (bought) purchased_account::take(*answer);
            // It may have charged it for an answer that never came: the
            // account's gold and terms are asked again.
            if (code != 0 || !answer) purchased_account::answerLost(code);
            if (waiting_request::isPresent(held.get())) onAnswer(copy, code == 0 ? answer : nullptr);
            // Does not depend on the owner's presence, so other pages learn of the purchase even
            // when the dialog is gone.
            if (bought) {
                // As every purchase does: the pages that show the membership
                // (the VIP page, a game's detail page) follow it.
                ptc::chargepoint_entity term = ptc::ChargepointPurchase::boughtChargepoint(point, *answer);
                // The listeners get the address of a local object and must read it during the
                // dispatch, not keep it.
                ui_thread::dispatch("buy_chargepoint_success_action", &term);
            }
        },
        kRequestErrorToastFailedTransfer, nullptr);
}

// A purchase that gained no coupons shows only the toast.
void showBought(const ptc::purchase_chargepoint::response& answer) {
    ToastManager::showKey("buy_success_tips");
    if (const ptc::gain_coupon_entity* gained = ptc::ChargepointPurchase::gainedCoupons(answer)) {
        if (SignWardDialog* coupons = SignWardDialog::create(*gained)) coupons->show();
    }
}

// Without pictures the tab has no size of its own, so the fixed 325 x 76 makes its touch area. It
// starts hidden, and the caller has to show it.
BuyTitlteBtn* makeTab(const std::string& title, bool selected, const cocos2d::Vec2& position) {
    BuyTitlteBtn* tab = BuyTitlteBtn::create("", "", "", Widget::TextureResType::LOCAL);
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(cocos2d::Size(325, 76));
    tab->setAnchorPoint(cocos2d::Vec2::ZERO);
    tab->setPosition(position);
    tab->setTitleFontSize(36);
    tab->setTitleText(title);
    tab->setTitleColor(selected ? cocos2d::Color3B::WHITE : kUnselectedTitle);
    tab->setVisible(false);
    return tab;
}

// Hidden at first like its tab, and just as wide, so the two line up when given the same x.
cocos2d::ui::ImageView* makeTabBar(bool selected, const cocos2d::Vec2& position) {
    auto* bar = cocos2d::ui::ImageView::create(selected ? kSelectedBar : kNormalBar, Widget::TextureResType::PLIST);
    bar->setScale9Enabled(true);
    bar->ignoreContentAdaptWithSize(false);
    bar->setContentSize(cocos2d::Size(325, 16));
    bar->setAnchorPoint(cocos2d::Vec2::ZERO);
    bar->setPosition(position);
    bar->setVisible(false);
    return bar;
}

// Either pointer may be null. Only colour and texture change; showing the widgets stays with the
// caller.
void showTabSelected(BuyTitlteBtn* tab, cocos2d::ui::ImageView* bar, bool selected) {
    if (tab) tab->setTitleColor(selected ? cocos2d::Color3B::WHITE : kUnselectedTitle);
    if (bar) bar->loadTexture(selected ? kSelectedBar : kNormalBar, Widget::TextureResType::PLIST);
}

// One function serves a keyboard and a controller listener, with key codes compared as plain
// integers. Each listener holds its own copy of the handler, so state the handler captures by
// value is not shared between the two.
void onDirectionKey(Widget* widget, cocos2d::EventKeyboard::KeyCode arrow, cocos2d::EventKeyboard::KeyCode dpad,
                    int pad, std::function<bool()> handler) {
    const auto handle = [arrow, dpad, pad, handler = std::move(handler)](int key, cocos2d::Event* event) {
        if (key != static_cast<int>(arrow) && key != static_cast<int>(dpad) && key != pad) return;
        // The first key after touch input only shows where the focus is.
        if (FocusInputState::skipNextMove) return;
        // On false the event travels on, and the focus manager makes its usual move.
        if (handler()) event->stopPropagation();
    };
    auto* keys = cocos2d::EventListenerKeyboard::create();
    keys->onKeyReleased = [handle](cocos2d::EventKeyboard::KeyCode key, cocos2d::Event* event) {
        handle(static_cast<int>(key), event);
    };
    FocusManager::getInstance()->addListener(widget, keys);
    auto* buttons = cocos2d::EventListenerController::create();
    buttons->onKeyUp = [handle](cocos2d::Controller*, int key, cocos2d::Event* event) { handle(key, event); };
    FocusManager::getInstance()->addListener(widget, buttons);
}

}  // namespace vip_offers
