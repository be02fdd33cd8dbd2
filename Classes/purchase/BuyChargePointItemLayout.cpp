/*
 * Draws the purchase card of one charge point: name, term, price with its currency picture, and
 * where they apply a struck-out original price and a coupon badge. init creates the widgets once,
 * with the original price and badge hidden. setChargepoint then fills them and places the price
 * parts, depending on the currency, on whether an original price shows and on whether a coupon is
 * used. createInCell does both steps and puts the card into a taller cell for a list.
 */
#include "purchase/BuyChargePointItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/ChargePointCardLook.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const ChargePointCardLook::Sizes kLook{Size(280, 210), Size(342, 272), 22.0f / 21.0f, 22.0f / 21.0f};
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kPriceYellow(249, 228, 61);
constexpr float kCentreX = 165;

// The anchor is the middle of the bottom edge, so the position gives the text's baseline side and
// its centre. Text set later grows evenly to both sides. The card owns the label once it is added.
cocos2d::ui::Text* addText(cocos2d::ui::Layout* card, float size, const cocos2d::Color3B& colour, const Vec2& at) {
    auto* text = cocos2d::ui::Text::create("", "", size);
    text->setTextColor(cocos2d::Color4B(colour));
    text->setAnchorPoint(Vec2(0.5f, 0));
    text->setPosition(at);
    card->addChild(text);
    return text;
}

}  // namespace

BuyChargePointItemLayout* BuyChargePointItemLayout::create() {
    return createNode<BuyChargePointItemLayout>();
}

// Returns the card, not the cell around it; the cell is reached as the card's parent. The cell is
// autoreleased and has no parent yet, so the caller must add it to a view or retain it before the
// current pool is drained. A failed card gives null before a cell is made.
BuyChargePointItemLayout* BuyChargePointItemLayout::createInCell(float cellWidth, int tag,
                                                                ptc::chargepoint_entity chargepoint, bool useGold) {
    BuyChargePointItemLayout* card = create();
    if (!card) return nullptr;
    auto* cell = cocos2d::ui::Layout::create();
    cell->ignoreContentAdaptWithSize(false);
    cell->setContentSize(Size(cellWidth, 410));
    cell->setTag(tag);
    // Card and cell carry the same tag, so either one identifies the item.
    card->setTag(tag);
    card->setAnchorPoint(Vec2::ZERO);
    // Leaves 138 units of the 410-unit cell free below the card.
    card->setPosition(Vec2(0, 138));
    card->setChargepoint(std::move(chargepoint), useGold, true);
    cell->addChild(card);
    return card;
}

BuyChargePointItemLayout::BuyChargePointItemLayout() : ChargePointCard(kLook, true) {}

BuyChargePointItemLayout::~BuyChargePointItemLayout() = default;

bool BuyChargePointItemLayout::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    background = ChargePointCardLook::makeBackground(kLook);
    background->setPosition(Vec2(kCentreX, 136));
    addChild(background);

    title = addText(this, 30, cocos2d::Color3B::WHITE, Vec2(kCentreX, 165));
    term = addText(this, 26, cocos2d::Color3B::WHITE, Vec2(kCentreX, 129));
    originalPrice = addText(this, 26, kGrey, Vec2(kCentreX, 28));
    originalPrice->setVisible(false);

    strikeLine = ChargePointCardLook::makeStrikeLine(Vec2(0.5f, 0), Vec2(kCentreX, 41));
    addChild(strikeLine);

    // A little right of the middle, as the card was drawn.
    separator = ChargePointCardLook::makeSeparator(Size(165, 5), Vec2(172, 109));
    addChild(separator);

    priceLine = cocos2d::ui::RichText::create();
    priceLine->setAnchorPoint(Vec2(0.5f, 0));
    priceLine->setPosition(Vec2(kCentreX, 62));
    addChild(priceLine);

    couponBadge = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    couponBadge->setAnchorPoint(Vec2(1, 0));
    couponBadge->setPosition(Vec2(166, 49));
    couponBadge->setVisible(false);
    addChild(couponBadge);

    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void BuyChargePointItemLayout::setChargepoint(ptc::chargepoint_entity point, bool useGold, bool showOriginalPrice) {
    chargepoint = std::move(point);
    // A reduced gold price counts only when it is above zero: with less_gold 80 and gold 100 the
    // price is 80, with less_gold 0 it is 100. Coins have no reduced price here.
    const int price = useGold ? (chargepoint.less_gold() > 0 ? chargepoint.less_gold() : chargepoint.gold())
                              : chargepoint.coin();
    priceLine->pushBackElement(cocos2d::ui::RichElementText::create(0, kPriceYellow, 255, Utils::format("%d", price),
                                                                    "", 32));
    priceLine->pushBackElement(cocos2d::ui::RichElementImage::create(
        0, cocos2d::Color3B::WHITE, 255, useGold ? "image/zerva_gcoin.png" : "image/zerva_yuncoin.png"));
    ChargePointCardLook::setTitle(title, chargepoint.show_name(), kLook.normal.width);
    term->setString(ChargePointCardLook::termText(chargepoint.deadline_time_increase()));

    originalPrice->setVisible(false);
    if (showOriginalPrice) {
        const int original = useGold ? chargepoint.origin_gold() : chargepoint.origin_coin();
        // The original is compared with the price really charged: an original of 100 beside a
        // price of 80 is shown struck out, while 100 beside 100 stays hidden.
        if (original != price) {
            originalPrice->setString(Utils::format("%d", original));
            originalPrice->setVisible(true);
            // Measured after the new string is set, since the width depends on its digits. The
            // line is 8 units longer than the number: 60 units of text give a line of 68.
            strikeLine->setContentSize(Size(originalPrice->getContentSize().width + 8, 2));
            strikeLine->setVisible(true);
        }
    }
    // Read once here, because the heights below depend on it: without an original price
    // underneath, the price sits lower.
    const bool struck = originalPrice->isVisible();

    couponBadge->setVisible(false);
    // A coupon counts only for a gold price; the same record shown in coins gets the plain layout.
    if (useGold && chargepoint.buy_way() == "coupon") {
        // The price moves right to make room for the badge on its left.
        const float width = priceLine->getContentSize().width;
        priceLine->setPosition(Vec2(196, struck ? 62 : 46));
        originalPrice->setPosition(Vec2(177, 36));
        strikeLine->setPosition(Vec2(177, 49));
        // The badge is anchored at its bottom right corner, so this x is where its right edge
        // ends.
        couponBadge->setPosition(Vec2(kCentreX - width / 2 - 22, struck ? 48 : 46));
        couponBadge->setVisible(true);
    } else {
        // Both branches place the price, the original and the line, so the result does not rest on
        // the positions from init. In both, the line lies 13 units above the bottom of the
        // original price; move the two together.
        priceLine->setPosition(Vec2(kCentreX, struck ? 62 : 54.5f));
        originalPrice->setAnchorPoint(Vec2(0.5f, 0));
        originalPrice->setPosition(Vec2(kCentreX, 36));
        strikeLine->setPosition(Vec2(kCentreX, 49));
    }
}

