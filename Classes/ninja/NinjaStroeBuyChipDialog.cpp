/*
 * Builds two matching columns, one chip and ten, from the dialog's own copy of the ninja record,
 * and handles the purchase of either. kindOf() supplies what differs between the two, so
 * buildColumn(), buy() and onBought() each serve both quantities. A press goes from buy(), which
 * chooses the currency and sends the request, to onBought(), which gets the amounts back along
 * with the answer. A success writes the new prices into the record before the price lines are
 * redrawn, so the next press pays what is on display. Any other outcome closes the dialog.
 */
#include "ninja/NinjaStroeBuyChipDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ninja/NinjaLooks.h"
#include "ninja/NinjaStorePages.h"
#include "ninja/NinjaStorePrompts.h"
#include "ninja/NinjaStroeCoinLayout.h"
#include "core/PurchasedAccount.h"
#include "ui/AnyImageView.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"

using cocos2d::Size;
using cocos2d::Vec2;

namespace {

const Size kContentSize(1150, 785);

// What tells one chip from ten.
struct Kind {
    int chips;
    // The request's type depends on quantity and currency together: ten chips paid in coins send
    // coinType 4, one chip paid in gold sends goldType 1.
    int goldType;
    int coinType;
    // Number under which a successful purchase is reported.
    int action;
    // Child tag of the column's price line; getPrice() finds the line by it after a purchase.
    int priceTag;
    // Horizontal centre shared by the column's card, picture, price and button.
    float x;
    const char* buttonKey;
};
constexpr Kind kOne{1, 1, 3, 130, NinjaStroeBuyChipDialog::kOnePriceTag, 370, "ninja_store_buy_chip_one"};
constexpr Kind kTen{10, 2, 4, 129, NinjaStroeBuyChipDialog::kTenPriceTag, 780, "ninja_store_buy_chip_ten"};
const Kind& kindOf(bool ten) { return ten ? kTen : kOne; }

}  // namespace

NinjaStroeBuyChipDialog* NinjaStroeBuyChipDialog::create(const ptc::ninja_info_entity* record, int goldOneId,
                                                         int goldTenId, int coinOneId, int coinTenId) {
    // The check comes before the dereference. The dialog keeps a copy, so the prices onBought()
    // writes do not reach the caller's record.
    if (!record) return nullptr;
    return createNode<NinjaStroeBuyChipDialog>(*record, goldOneId, goldTenId, coinOneId, coinTenId);
}

bool NinjaStroeBuyChipDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({1005});
    auto* layout = cocos2d::ui::Layout::create();
    layout->setContentSize(kContentSize);
    // Has to be set before buildColumn() runs, which adds its nodes to it.
    content = layout;

    content->addChild(ninja_looks::frame("dialog_content_background.png", kContentSize, Vec2::ZERO));
    content->addChild(ninja_looks::frame("dialog_title_background.png", Size(1150, 77), Vec2(0, 682)));
    content->addChild(ninja_looks::centredLabel(Utils::getString("ninja_store_buy_chip"), 36, Vec2(550, 720.5f)));
    content->addChild(ninja_looks::centredLabel(Utils::formatLocalized("ninja_store_buy_chip_tips", record.ninja_name()), 36, Vec2(575, 625)));
    buildColumn(false);
    buildColumn(true);
    setContent(content);
    return true;
}

// With ten set, everything is centred on x 780, the price line gets tag 5001 and the button goes
// to buyButtons[1]. The card is added before the picture so that it is drawn behind it.
void NinjaStroeBuyChipDialog::buildColumn(bool ten) {
    const Kind& kind = kindOf(ten);
    AnyImageView* card = AnyImageView::create();
    card->loadTexture("image/ninja_background_chip.png");
    // Without this the widget takes its texture's size and the size set next does not hold.
    card->ignoreContentAdaptWithSize(false);
    card->setContentSize(Size(240, 352));
    card->setPosition(Vec2(kind.x, 400));
    content->addChild(card);

    AnyImageView* picture = AnyImageView::create();
    picture->loadTexture("image/ninja_placehold.png");
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(230, 342));
    picture->setPosition(Vec2(kind.x, 400));
    picture->loadImage(record.img(), nullptr, true);
    content->addChild(picture);
    // Sprite creation gives null when the image cannot be loaded; the column then goes without the
    // ghost and stays usable. Positions from here on are inside the 230 by 342 picture, so (30,
    // 325) is near its top left corner.
    if (cocos2d::Sprite* ghost = cocos2d::Sprite::create("image/ninja_store_ghost.png")) {
        ghost->setPosition(Vec2(30, 325));
        picture->addChild(ghost);
    }
    // The digit strip holds glyphs of 18 by 25 starting at '0', so "10" is 36 wide. The left
    // anchor lets a second digit grow to the right, away from the ghost.
    if (auto* count = cocos2d::LabelAtlas::create(std::to_string(kind.chips), "image/ninja_store_ghost_number.png",
                                                  18, 25, '0')) {
        count->setAnchorPoint(Vec2(0, 0.5f));
        count->setPosition(Vec2(56, 325));
        picture->addChild(count);
    }
    picture->addChild(ninja_looks::centredLabel(record.ninja_name(), 26, Vec2(120, 22)));

    NinjaStroeCoinLayout* price = NinjaStroeCoinLayout::create();
    price->setAnchorPoint(Vec2(0.5f, 0.5f));
    price->setPosition(Vec2(kind.x, 182));
    ninja_store::showChipPrice(price, ten ? record.buy_ten() : record.buy_one());
    content->addChild(price, 0, kind.priceTag);

    cocos2d::ui::Button* button = ninja_looks::button(kind.buttonKey);
    button->setPosition(Vec2(kind.x, 120));
    button->addClickEventListener([this, ten](cocos2d::Ref*) { buy(ten); });
    content->addChild(button);
    buyButtons[ten ? 1 : 0] = button;
}

// The cast is unchecked: the two price tags must stay reserved for NinjaStroeCoinLayout children
// of the content.
NinjaStroeCoinLayout* NinjaStroeBuyChipDialog::getPrice(bool ten) const {
    return static_cast<NinjaStroeCoinLayout*>(content->getChildByTag(kindOf(ten).priceTag));
}

cocos2d::Node* NinjaStroeBuyChipDialog::getBuyButton(bool ten) const { return buyButtons[ten ? 1 : 0]; }

// Gold wins whenever the quantity has a gold price, even if it has a coin price too. Ten chips at
// 90 gold give gold 90, coin -1, type 2 and goldTenId; with no gold price and 300 coins they give
// gold -1, coin 300, type 4 and coinTenId.
void NinjaStroeBuyChipDialog::buy(bool ten) {
    const Kind& kind = kindOf(ten);
    const ptc::buy_price_entity& price = ten ? record.buy_ten() : record.buy_one();
    const bool inGold = price.gold() >= 1;
    // The amounts are fixed here and travel with the request, so the report names the price at
    // sending whatever the record holds by the time of the answer. -1 marks the currency not used.
    const int gold = inGold ? price.gold() : -1;
    const int coin = inGold ? -1 : price.coin();

    UserProfile* profile = UserProfile::getInstance();
    ptc::NinjaStoreBuySoul::request request;
    request.set_m(ptc::NinjaStoreBuySoul::kModule);
    request.set_a(ptc::NinjaStoreBuySoul::kAction);
    request.set_deviceid(profile->getDeviceId());
    request.set_logintoken(profile->getAccountLoginToken());
    request.set_version(Global::getVersionCode());
    request.set_pid(Global::getChannelName());
    request.set_chargepointid(inGold ? (ten ? goldTenId : goldOneId) : (ten ? coinTenId : coinOneId));
    request.set_ninja_id(record.id());
    request.set_type(inGold ? kind.goldType : kind.coinType);
    request.set_odditional_info(UrlCodec::urlEncode(Global::getSceneJson()));
    requestWithWaiting(
        request,
        [this, ten, gold, coin](int code, const std::string&, ptc::NinjaStoreBuySoul::response* response) {
            onBought(ten, gold, coin, code, response);
        },
        kRequestErrorToast, nullptr, this);
}

// A failed call closes the dialog without a prompt, ret 0 leaves it open for another purchase, and
// a refusal closes it, after a prompt if the balance was too low.
void NinjaStroeBuyChipDialog::onBought(bool ten, int gold, int coin, int code,
                                       ptc::NinjaStoreBuySoul::response* response) {
    const Kind& kind = kindOf(ten);
    if (code != 0 || !response) {
        dismissLater(this);
        return;
    }
    if (response->ret() == 0) {
        // The answer carries the new prices, not the balance they took.
        purchased_account::refresh();
        Utils::reportAction(kind.action, Utils::format("price:ninjaid=%d&gold=%d&coin=%d", record.id(), gold, coin));
        const ptc::ninja_price_entity& prices = response->data().ninja_price();
        // buy() picks both amount and currency from the record, so it must follow the server: if
        // one chip now costs coins alone, the next press switches to coinOneId and type 3.
        record.set_buy_one(prices.buy_one());
        record.set_buy_ten(prices.buy_ten());
        ui_thread::dispatch(kNinjaStoreBuyChipSuccess, response);
        ToastManager::showText(Utils::formatLocalized("ninja_store_buy_chip_success", kind.chips));
        ninja_store::showChipPrice(getPrice(false), prices.buy_one());
        ninja_store::showChipPrice(getPrice(true), prices.buy_ten());
        return;
    }
    if (response->ret() == ninja_store::kBalanceTooLow) {
        // A refusal leaves the record's prices as they were, so the same gold-first test as in
        // buy() tells which currency fell short. A price with neither amount brings no prompt.
        const ptc::buy_price_entity& sent = ten ? record.buy_ten() : record.buy_one();
        if (sent.gold() >= 1) {
            ninja_store::showRechargePrompt();
        } else if (sent.coin() >= 1) {
            ninja_store::showTaskPrompt();
        }
    }
    dismissLater(this);
}
