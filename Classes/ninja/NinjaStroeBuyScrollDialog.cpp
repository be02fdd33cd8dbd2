/*
 * Shows a scroll with a coin column and a gold column and carries a purchase through to the dialog
 * that opens the scroll. In the paired arrays index 0 is coins and index 1 is gold. A press sends
 * the request through buy() and closes the dialog straight away, so onBought() works on a dialog
 * that has left the screen and is kept alive by the references its callbacks hold. The again
 * button of the opening dialog leads back into buy() on this same object, with the same record and
 * currency.
 */
#include "ninja/NinjaStroeBuyScrollDialog.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaStorePrompts.h"
#include "ninja/NinjaStoreResultPanel.h"
#include "ninja/NinjaStoreTurnFuwenDialog.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "core/PurchasedAccount.h"
#include "ui/DismissLater.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"

using cocos2d::Vec2;

namespace {

// What tells the two currencies apart.
struct Currency {
    float x;
    const char* buttonKey;
    // Name of the currency as the request sends it.
    const char* moneyType;
};
constexpr Currency kCoin{360, "ninja_store_buy_scroll_by_coin", "coin"};
constexpr Currency kGold{765, "ninja_store_buy_scroll_by_gold", "gold"};
const Currency& currencyOf(bool gold) { return gold ? kGold : kCoin; }
constexpr float kCentreX = 575;

}  // namespace

NinjaStroeBuyScrollDialog* NinjaStroeBuyScrollDialog::create(const ptc::mystery_scroll_entity* record) {
    if (!record) return nullptr;
    // The dialog copies the record, which it needs long after the caller's page may have changed.
    return createNode<NinjaStroeBuyScrollDialog>(*record);
}

bool NinjaStroeBuyScrollDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    content = ninja_looks::scrollSheet("ninja_store_buy_scroll", record.pic(), record.desc());
    buildColumn(false);
    buildColumn(true);
    // One currency alone stands in the middle.
    const bool coin = record.chargepoint().coin() >= 1;
    const bool gold = record.chargepoint().gold() >= 1;
    // True when exactly one currency has a price. With coin 0 and gold 50, shown is 1: the gold
    // line and button move to 575 and the coin button is hidden. The coin price line needs no
    // hiding here, as buildColumn() gave it no amounts and it hid itself.
    if (coin != gold) {
        const int shown = gold ? 1 : 0;
        prices[shown]->setPositionX(kCentreX);
        buttons[shown]->setPositionX(kCentreX);
        buttons[1 - shown]->setVisible(false);
    }
    setContent(content);
    return true;
}

// Both columns are built whatever the prices, so init() can move or hide entries of prices and
// buttons without a null check.
void NinjaStroeBuyScrollDialog::buildColumn(bool gold) {
    const Currency& currency = currencyOf(gold);
    const ptc::chargepoint_entity& price = record.chargepoint();
    NinjaStroeCoinLayout* line = NinjaStroeCoinLayout::create();
    line->setAnchorPoint(Vec2(0.5f, 0.5f));
    line->setPosition(Vec2(currency.x, 175));
    // The line is given its own column's currency alone, so it does not take the "gold / coins"
    // form even when the scroll has both prices.
    if (gold && price.gold() >= 1) {
        line->setPrice(-1, price.gold(), -1, price.origin_gold());
    } else if (!gold && price.coin() >= 1) {
        line->setPrice(price.coin(), -1, price.origin_coin(), -1);
    } else {
        line->setPrice(-1, -1, -1, -1);
    }
    content->addChild(line);
    prices[gold ? 1 : 0] = line;

    cocos2d::ui::Button* button = ninja_looks::button(currency.buttonKey);
    button->setPosition(Vec2(currency.x, 105));
    // buy() comes first: its callback takes a reference to the dialog before the dismissal is
    // asked for.
    button->addClickEventListener([this, gold](cocos2d::Ref*) {
        buy(gold);
        dismissLater(this);
    });
    content->addChild(button);
    buttons[gold ? 1 : 0] = button;
}

void NinjaStroeBuyScrollDialog::buyByCoin() { buy(false); }

void NinjaStroeBuyScrollDialog::buyByGold() { buy(true); }

// Serves the buttons, buyByCoin(), buyByGold() and the again callback. It touches no node, which
// is why it can run when the dialog is off the screen. The request names the scroll and the
// currency but no amount.
void NinjaStroeBuyScrollDialog::buy(bool gold) {
    UserProfile* profile = UserProfile::getInstance();
    ptc::NinjaStoreBuyScroll::request request;
    request.set_m(ptc::NinjaStoreBuyScroll::kModule);
    request.set_a(ptc::NinjaStoreBuyScroll::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_version(Global::getVersionCode());
    request.set_pid(Global::getChannelName());
    request.set_scroll_id(record.id());
    request.set_money_type(currencyOf(gold).moneyType);
    request.set_odditional_info(UrlCodec::urlEncode(Global::getSceneJson()));
    // The dialog is closed by then (or long closed, for a purchase again):
    // the answer holds it, not the stage.
    requestWithWaiting(
        request,
        [self = cocos2d::RefPtr<NinjaStroeBuyScrollDialog>(this), gold](
            int code, const std::string&, ptc::NinjaStoreBuyScroll::response* response) {
            if (code == 0 && response) self->onBought(gold, response);
        },
        kRequestErrorToast);
}

// Results appear in a new dialog or prompt, not here. Refusals other than a low balance end
// without one.
void NinjaStroeBuyScrollDialog::onBought(bool gold, ptc::NinjaStoreBuyScroll::response* response) {
    if (response->ret() == 0) {
        // The answer carries what the scroll brought, not the balance it took.
        purchased_account::refresh();
        const ptc::chargepoint_entity& price = record.chargepoint();
        // The currency not used is reported as -1: scroll 7 bought for 60 gold gives
        // "price:scrollid=7&gold=60&coin=-1".
        Utils::reportAction(131, Utils::format("price:scrollid=%d&gold=%d&coin=%d", record.id(),
                                               gold ? price.gold() : -1, gold ? -1 : price.coin()));
        NinjaStoreTurnFuwenDialog* opening =
            NinjaStoreTurnFuwenDialog::create(ninja_store::scrollResult(response->res(), true), -1);
        if (!opening) return;
        // The reference keeps the record available for as long as the opening dialog holds the
        // callback. This dialog keeps no pointer back, so the two do not hold each other alive.
        opening->setAgainCallback([self = cocos2d::RefPtr<NinjaStroeBuyScrollDialog>(this), gold](cocos2d::Ref*) {
            self->buy(gold);
        });
        opening->show();
        return;
    }
    if (response->ret() == ninja_store::kBalanceTooLow) {
        if (gold) {
            ninja_store::showRechargePrompt();
        } else {
            ninja_store::showTaskPrompt();
        }
    }
}
