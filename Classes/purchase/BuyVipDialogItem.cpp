/*
 * Draws one term as a card with its name and, from one month up, a row with the monthly price in
 * gold. init builds the widgets once with empty texts, and setChargepoint fills them, so it has to
 * run after init. It switches between two layouts, a lone name in the middle or the name above a
 * separator and the price row. The parts of the row are placed by their measured widths, so the
 * row is laid out anew for each priced term.
 */
#include "purchase/BuyVipDialogItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/ChargePointCardLook.h"
#include "ui/UIImageView.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The focused look is a frame drawn to its picture's edge: at 226 x 146 (a
// little over the plain 210 x 130, and grown by the look's scale) it stands
// whole inside the card's 254 x 193 in the row of cards, which clips it.
const ChargePointCardLook::Sizes kLook{Size(210, 130), Size(226, 146), 71.0f / 69.0f, 122.0f / 117.0f};
const cocos2d::Color3B kYellow(246, 226, 43);
// Half the card's width of 254; kRowMiddle is likewise half the row's height of 36.
constexpr float kCentreX = 127;
constexpr float kRowMiddle = 18;
// A month of the price list: 31 days.
constexpr int kMonth = 2678400;

// Anchored at its left middle, so setChargepoint can line the parts up by adding widths. It starts
// at x 0 and is moved once its text is known.
cocos2d::ui::Text* rowText(cocos2d::ui::Layout* row) {
    auto* text = cocos2d::ui::Text::create("", "", 36);
    text->setTextColor(cocos2d::Color4B(kYellow));
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(0, kRowMiddle));
    row->addChild(text);
    return text;
}

}  // namespace

BuyVipDialogItem* BuyVipDialogItem::create() {
    return createNode<BuyVipDialogItem>();
}

BuyVipDialogItem::BuyVipDialogItem() : ChargePointCard(kLook, false) {}

BuyVipDialogItem::~BuyVipDialogItem() = default;

bool BuyVipDialogItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    background = ChargePointCardLook::makeBackground(kLook);
    background->setPosition(Vec2(kCentreX, 96.5f));
    addChild(background);

    title = cocos2d::ui::Text::create("", "", 30);
    title->setAnchorPoint(Vec2(0.5f, 0.5f));
    title->setPosition(Vec2(kCentreX, 127.5f));
    addChild(title);

    separator = ChargePointCardLook::makeSeparator(Size(192, 5), Vec2(kCentreX, 96.5f));
    addChild(separator);

    priceRow = cocos2d::ui::Layout::create();
    priceRow->ignoreContentAdaptWithSize(false);
    priceRow->setContentSize(Size(210, 36));
    priceRow->setAnchorPoint(Vec2(0.5f, 0));
    priceRow->setPosition(Vec2(kCentreX, 51.5f));
    addChild(priceRow);

    couponBadge = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    couponBadge->setAnchorPoint(Vec2(0, 0.5f));
    couponBadge->setPosition(Vec2(0, kRowMiddle));
    couponBadge->setVisible(false);
    priceRow->addChild(couponBadge);
    price = rowText(priceRow);
    currencyIcon = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
    currencyIcon->setAnchorPoint(Vec2(0, 0.5f));
    currencyIcon->setPosition(Vec2(0, kRowMiddle));
    priceRow->addChild(currencyIcon);
    perMonth = rowText(priceRow);
    perMonth->setString(Utils::getString("game_menu_buy_svip_vip_month"));

    // A widget takes no touch by default; with both switched on the card can be reached by focus
    // and by touch.
    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void BuyVipDialogItem::setChargepoint(ptc::chargepoint_entity point) {
    // The argument is moved from here, so the code below reads the member.
    chargepoint = std::move(point);
    ChargePointCardLook::setTitle(title, chargepoint.name(), kLook.normal.width);
    const int term = chargepoint.deadline_time_increase();
    // The term is in seconds: 7 days are 604800, below 2678400, so only the name stays, in the
    // middle. Leaving here also keeps months below at 1 or more, so the division cannot be by
    // zero.
    if (term < kMonth) {
        // Shorter than a month: no price per month to show.
        title->setPosition(Vec2(kCentreX, 96.5f));
        separator->setVisible(false);
        priceRow->setVisible(false);
        return;
    }
    // Undoes the short layout, as the same card may be given a short term first and a longer one
    // later.
    title->setPosition(Vec2(kCentreX, 127.5f));
    separator->setVisible(true);
    priceRow->setVisible(true);
    couponBadge->setVisible(chargepoint.buy_way() == "coupon");

    const int months = term / kMonth;
    // A reduced price counts only when above zero, otherwise the full price is used. Both
    // divisions drop the remainder: 93 days are 8035200 seconds, so 3 months, and 800 gold show as
    // 266 a month.
    const int charged = chargepoint.less_gold() > 0 ? chargepoint.less_gold() : chargepoint.gold();
    price->setString(Utils::format("%d", charged / months));

    // Widths are read after the price text is set, since they depend on it. With a badge 40 wide,
    // a price 50 and an icon 30, the price starts at 45, the icon at 98 and the month text at 128.
    // Without the badge the price starts at 0.
    const float start = couponBadge->isVisible() ? couponBadge->getContentSize().width + 5 : 0;
    const float priceWidth = price->getContentSize().width;
    const float iconWidth = currencyIcon->getContentSize().width;
    price->setPosition(Vec2(start, kRowMiddle));
    currencyIcon->setPosition(Vec2(start + priceWidth + 3, kRowMiddle));
    perMonth->setPosition(Vec2(start + priceWidth + 3 + iconWidth, kRowMiddle));
    // The row is anchored at its bottom middle, so it stays centred.
    priceRow->setContentSize(Size(start + priceWidth + 3 + iconWidth + perMonth->getContentSize().width, 36));
}

