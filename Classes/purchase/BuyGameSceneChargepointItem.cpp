/*
 * Shows one charge point as a row with its name, term, price and buttons, and carries its purchase
 * from the confirmation to the result. init builds the widgets once, and setChargepoint fills them
 * and may do so again with another record. The type given there decides the currency, whether
 * coupons play a part and what follows a purchase. confirm works on a copy of the record, which
 * travels through the dialog and the request to onConfirmedResult. References held by the
 * callbacks keep the row and the dialog alive until the answer is in.
 */
#include "purchase/BuyGameSceneChargepointItem.h"

#include <new>
#include <utility>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCRefPtr.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/BuyGameRules.h"
#include "purchase/DiscountCouponDialog.h"
#include "recharge/MyPointCardManagerScene.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kPriceColour(249, 228, 61);

}  // namespace

BuyGameSceneChargepointItem* BuyGameSceneChargepointItem::create() {
    return createNode<BuyGameSceneChargepointItem>();
}

BuyGameSceneChargepointItem::~BuyGameSceneChargepointItem() = default;

bool BuyGameSceneChargepointItem::init() {
    if (!BuyGameSceneItemBase::init()) return false;
    setContentSize(Size(kWidth, kHeight));

    separator = cocos2d::ui::ImageView::create("image/vr_slider.png");
    separator->setScale9Enabled(true);
    separator->setContentSize(Size(1240, 3));
    separator->setAnchorPoint(Vec2::ZERO);
    separator->setPosition(Vec2(42, 2));
    separator->setSwallowTouches(false);
    addChild(separator);

    nameLabel = cocos2d::ui::Text::create("", "", 36);
    nameLabel->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    nameLabel->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    nameLabel->setAnchorPoint(Vec2(0, 0.5f));
    nameLabel->setPosition(Vec2(42, 59));
    addChild(nameLabel);

    timeLabel = cocos2d::ui::Text::create("", "", 32);
    timeLabel->setTextColor(cocos2d::Color4B(kGrey));
    timeLabel->setAnchorPoint(Vec2(0, 0.5f));
    // A provisional place: setChargepoint moves the term behind the name once the name's width is
    // known.
    timeLabel->setPosition(Vec2(42, 59));
    addChild(timeLabel);

    couponMark = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    couponMark->setPosition(Vec2(464, 59));
    couponMark->setVisible(false);
    addChild(couponMark);

    couponButton = cocos2d::ui::Button::create("use_coupont_btn_normal.png", "use_coupont_btn_select.png",
                                               "use_coupont_btn_normal.png", Widget::TextureResType::PLIST);
    couponButton->setPosition(Vec2(884, 59));
    couponButton->setVisible(false);
    couponButton->addClickEventListener([this](cocos2d::Ref*) {
        // Reads the member at the time of the click, so the button serves whichever charge point
        // the row holds then.
        if (auto* dialog = DiscountCouponDialog::create(runningScene(), chargepoint, static_cast<Dialog*>(nullptr))) {
            dialog->show();
        }
    });
    addChild(couponButton);

    buyButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "", Widget::TextureResType::PLIST);
    buyButton->setScale9Enabled(true);
    buyButton->setContentSize(Size(220, 80));
    buyButton->setTitleText(Utils::getString("buy_now_lab"));
    buyButton->setTitleFontSize(36);
    buyButton->setTitleColor(cocos2d::Color3B::WHITE);
    buyButton->setPosition(Vec2(1162, 59));
    buyButton->addClickEventListener([this](cocos2d::Ref*) { confirm(); });
    addChild(buyButton);

    // A box of its own for the price, so that fillPriceBox can clear it without touching the rest
    // of the row. Its height of 118 puts its middle at 59, in line with the other widgets.
    priceBox = cocos2d::ui::Layout::create();
    priceBox->setContentSize(Size(277, 118));
    priceBox->setAnchorPoint(Vec2::ZERO);
    priceBox->setPosition(Vec2(495, 0));
    addChild(priceBox);
    return true;
}

void BuyGameSceneChargepointItem::setChargepoint(ptc::chargepoint_entity point, int kind) {
    chargepoint = std::move(point);
    type = kind;

    timeLabel->setString(buy_game::rowTerm(chargepoint, type));
    nameLabel->setString(chargepoint.show_name());
    // Has to follow the setting of the name, whose new width is measured here: a name 200 wide
    // puts the term at 42 + 200 = 242.
    timeLabel->setPosition(Vec2(nameLabel->getPositionX() + nameLabel->getContentSize().width, 59));

    const bool goldRow = type == buy_game::kGoldTime;
    const bool hasCoupons = !chargepoint.coupon().empty();
    // The mark needs buy_way to be "coupon" as well, the same word pickCoupon asks for, while the
    // button appears as soon as a gold row has coupons to choose from.
    couponMark->setVisible(goldRow && hasCoupons && chargepoint.buy_way() == "coupon");
    couponButton->setVisible(goldRow && hasCoupons);
    fillPriceBox();
}

void BuyGameSceneChargepointItem::fillPriceBox() {
    // Clears what an earlier charge point left, as the price would otherwise be drawn over the old
    // one.
    priceBox->removeAllChildren();
    // What the player owns has no price: the row says so, as the shop does.
    if (buy_game::ownedByPlayer(chargepoint)) {
        auto* owned = cocos2d::ui::Text::create(Utils::getString("gameshop_haved"), "", 36);
        owned->setTextColor(cocos2d::Color4B(kGrey));
        owned->setAnchorPoint(Vec2(0, 0.5f));
        owned->setPosition(Vec2(0, 59));
        owned->setName("owned");
        priceBox->addChild(owned);
        return;
    }
    const bool discounted = buy_game::rowShowsDiscount(chargepoint, type);
    auto* line = cocos2d::ui::RichText::create();
    line->pushBackElement(cocos2d::ui::RichElementText::create(1, cocos2d::Color3B::WHITE, 255,
                                                               Utils::getString("savemarket_now_lab"), "", 36));
    line->pushBackElement(cocos2d::ui::RichElementText::create(
        2, kPriceColour, 255, Utils::format("%d", buy_game::rowPrice(chargepoint, type)), "", 36));
    line->pushBackElement(cocos2d::ui::RichElementImage::create(
        6, cocos2d::Color3B::WHITE, 255,
        type == buy_game::kCoinTime ? "image/zerva_yuncoin.png" : "image/zerva_gcoin.png"));
    line->setAnchorPoint(Vec2(0, 0.5f));
    // A lone price sits in the middle of the row at 59; a reduced one moves up to 80 to leave room
    // for the undiscounted price at 35.
    line->setPosition(Vec2(0, discounted ? 80 : 59));
    line->setName("price");
    priceBox->addChild(line);
    if (!discounted) return;

    auto* origin = cocos2d::ui::Text::create(
        Utils::formatLocalized("buypackage_orgin_lab", buy_game::rowOriginPrice(chargepoint, type)), "", 26);
    origin->setTextColor(cocos2d::Color4B(kGrey));
    origin->setAnchorPoint(Vec2(0, 0.5f));
    origin->setPosition(Vec2(4, 35));
    origin->setName("origin");
    priceBox->addChild(origin);
    auto* strike = cocos2d::ui::Layout::create();
    strike->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strike->setBackGroundColor(kGrey);
    // The line sticks out by 4 on each side of the text: a text 100 wide runs from 4 to 104 and
    // the line from 0 to 108. It is measured from the finished text, so the text comes first.
    strike->setContentSize(Size(origin->getContentSize().width + 8, 2));
    strike->setAnchorPoint(Vec2(0, 0.5f));
    strike->setPosition(Vec2(0, 35));
    strike->setName("strike");
    priceBox->addChild(strike);
}

void BuyGameSceneChargepointItem::confirm() {
    // The buy button stays on an owned row, so the click itself has to be turned down.
    if (buy_game::ownedByPlayer(chargepoint)) {
        ToastManager::showKey("gameshop_head_haved");
        return;
    }
    // A copy, because pickCoupon writes the coupon's id into it. The row's record stays as it was,
    // and the request carries the very charge point the dialog named, even if the row is given
    // another one meanwhile.
    ptc::chargepoint_entity point = chargepoint;
    // Coupons count for play time bought with gold only; point cards and coin rows are confirmed
    // without a suffix.
    const std::string suffix = type == buy_game::kGoldTime ? buy_game::pickCoupon(point) : std::string();
    DialogMessage* confirmation = DialogMessage::create(runningScene());
    if (!confirmation) return;
    confirmation->setMessage(Utils::formatLocalized(type == buy_game::kCoinTime ? "buygame_scene_dialog_title2"
                                                                                 : "buygame_scene_dialog_title",
                                                    point.name(), buy_game::confirmationPrice(point, type)) +
                             suffix);
    confirmation->addButton(Utils::getString("common_cancel"),
                            [confirmation](cocos2d::Ref*) { dismissLater(confirmation); }, false);
    // The row may be taken off the page while the dialog is open or the request is under way; this
    // reference keeps it alive for onConfirmedResult.
    cocos2d::RefPtr<BuyGameSceneChargepointItem> self(this);
    confirmation->addButton(
        Utils::getString("test_skin_buy_confirm"),
        [self, point, confirmation](cocos2d::Ref*) {
            // The dialog is held from the click on, since the user may close it before the answer
            // comes. Its button captures the plain pointer instead, because a counted one stored
            // in the dialog's own button would keep the dialog from ever being released.
            cocos2d::RefPtr<DialogMessage> held(confirmation);
            BuyGameDialog::purchaseChargepoint(
                point, runningScene(), self->type == buy_game::kCoinTime,
                [self, point, held](int ret, bool success, std::string msg,
                                    ptc::purchase_chargepoint::response answer) {
                    self->onConfirmedResult(ret, success, msg, answer, point, held.get());
                });
        },
        true);
    confirmation->show();
}

void BuyGameSceneChargepointItem::onConfirmedResult(int ret, bool success, const std::string& msg,
                                                    const ptc::purchase_chargepoint::response& answer,
                                                    const ptc::chargepoint_entity& bought, DialogMessage* confirmation) {
    if (success) {
        // Done even if the row has left the stage, since the purchase has happened all the same;
        // the dialogs for failures below ask for a running row.
        markOwnGamesStale();
        if (type == buy_game::kPointCard) {
            showPointCardBought(bought, answer.content().account_point_card());
        } else {
            // BuyGameScene listens for this event and reads the game again, which brings the rows
            // up to date. A point card takes the other branch and offers its use instead.
            ui_thread::dispatch(kReloadEvent);
        }
    } else if (isRunning() && ret == kResultTooLittleMoney) {
        // Gets the purchased copy, so the coupon chosen for the confirmation goes along.
        showTooLittleMoney(bought, type == buy_game::kCoinTime, runningScene());
    } else if (isRunning() && ret == kResultVipOnly) {
        showVipRequired(msg, runningScene());
    }
    // The user may have cancelled while the request was running, in which case there is nothing
    // left to dismiss. Success and failure both end here.
    if (confirmation->isShowing()) dismissLater(confirmation);
}

void BuyGameSceneChargepointItem::showPointCardBought(const ptc::chargepoint_entity& bought, int accountPointCard) {
    DialogMessage* finished = DialogMessage::create(runningScene());
    // Without the dialog only the offer to use the card is lost; the purchase is already complete.
    if (!finished) return;
    finished->setMessage(Utils::formatLocalized("gameinfo_buy_point_card_finish_dialog_tips", bought.name()));
    finished->addButton(Utils::getString("common_cancel"), [finished](cocos2d::Ref*) { dismissLater(finished); },
                        false);
    finished->addButton(
        Utils::getString("common_sure"),
        [finished, accountPointCard](cocos2d::Ref*) {
            // An id above 0 names the card just bought, which is put to use directly. Without one
            // the page of the user's cards opens, where he can pick it himself.
            if (accountPointCard > 0) {
                usePointCard(accountPointCard);
            } else if (MyPointCardManagerScene* cards = MyPointCardManagerScene::create()) {
                cocos2d::Director::getInstance()->pushScene(cards);
            }
            // Reached on both ways, and also when the card page could not be created, so the
            // dialog does not stay open.
            dismissLater(finished);
        },
        true);
    finished->show();
}
