/*
 * Draws one skin of the shop centre and keeps it in step with purchases. init builds the parts
 * once; setGoods hides whatever depends on the goods and then shows either the owned text or a
 * price line laid out from the right end. A purchase event for the same skin leads to markOwned,
 * which swaps the price for the owned text without a new request for the goods.
 */
#include "catalogue/GameShopSkipListItemLayout.h"

#include <new>

#include "base/CCEventCustom.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The price line ends here, on the base line y 14.
constexpr float kPriceRight = 583;
constexpr float kBaseLine = 14;

}  // namespace

GameShopSkipListItemLayout* GameShopSkipListItemLayout::create() {
    return createNode<GameShopSkipListItemLayout>();
}

bool GameShopSkipListItemLayout::init() {
    if (!initCell(Size(kWidth, kHeight), Size(kWidth, kHeight))) return false;
    picture = AnyImageView::create(true);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(628, 353));
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2(5, 60));
    picture->setTouchEnabled(false);
    picture->setFocusEnabled(false);
    // Stays hidden until setGoods has goods with info to show.
    picture->setVisible(false);
    addChild(picture);
    addBadges();

    name = text(30, cocos2d::Color3B::WHITE, Vec2::ZERO, Vec2(15, kBaseLine));
    name->setVisible(true);
    addChild(name);
    price = text(32, kPriceYellow, Vec2(1, 0), Vec2(kPriceRight, kBaseLine));
    addChild(price);
    // The coin is anchored at its left edge while the prices are anchored at their right, so the
    // layout subtracts the coin's width but not a price's own.
    priceCoin = sheetPicture(kCoin, Vec2::ZERO, Vec2(kPriceRight, kBaseLine));
    addChild(priceCoin);
    oldPrice = text(30, kGrey, Vec2(1, 0), Vec2(kPriceRight, kBaseLine));
    addChild(oldPrice);
    oldPriceCoin = sheetPicture(kCoin, Vec2::ZERO, Vec2(kPriceRight, 12));
    addChild(oldPriceCoin);
    strikeBar = cocos2d::ui::Layout::create();
    strikeBar->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strikeBar->setBackGroundColor(kGrey);
    strikeBar->setContentSize(Size(55, 4));
    strikeBar->setAnchorPoint(Vec2(1, 0.5f));
    strikeBar->setPosition(Vec2(kPriceRight, 28));
    strikeBar->setVisible(false);
    addChild(strikeBar);
    ownedText = text(30, kGrey, Vec2(1, 0), Vec2(527, kBaseLine));
    ownedText->setString(Utils::getString("gameshop_haved"));
    addChild(ownedText);

    listenForPurchase("updata_skip_status", [this](cocos2d::EventCustom* event) { onSkinBought(event); });
    return true;
}

// Hides all five parts whichever of them were shown, so a cell going from a discounted skin to a
// plain one keeps no old price or bar.
void GameShopSkipListItemLayout::hidePriceLine() {
    for (Widget* part : std::initializer_list<Widget*>{price, priceCoin, oldPrice, oldPriceCoin, strikeBar}) {
        part->setVisible(false);
    }
}

void GameShopSkipListItemLayout::setGoods(ptc::goods_entity shown) {
    goods = std::move(shown);
    // Everything is hidden before the check for info, so a reused cell without info shows no
    // picture, badge or price of its former goods.
    hideBadges();
    hidePriceLine();
    ownedText->setVisible(false);
    picture->setVisible(false);
    if (!goods.has_goods_info()) return;

    const ptc::goods_info_entity& info = goods.goods_info();
    // The default picture goes in first and stands until the skin's own image replaces it.
    picture->loadTexture(kDefaultPicture);
    picture->loadImage(info.image(), nullptr, true);
    picture->setVisible(true);
    if (!info.skin_name().empty()) name->setString(info.skin_name());
    // A true result means the skin is owned: the owned text takes the place of the price line,
    // which stays hidden.
    if (showBadgeOf(goods.chargepoint().type_weight())) {
        ownedText->setVisible(true);
        return;
    }
    showPriceLine();
}

void GameShopSkipListItemLayout::showPriceLine() {
    const ptc::chargepoint_entity& point = goods.chargepoint();
    switch (priceLineOf(point)) {
    case PriceLine::None:
        return;
    case PriceLine::Price:
        // The coin ends the line, the price stands 5 points left of it.
        priceCoin->setPosition(Vec2(kPriceRight - priceCoin->getContentSize().width, kBaseLine));
        price->setString(coins(point.gold()));
        // With a coin 40 wide, the coin starts at 583 - 40 = 543 and the price ends at 538.
        price->setPosition(Vec2(priceCoin->getPositionX() - 5, kBaseLine));
        break;
    case PriceLine::Discounted: {
        // The old price with its coin at the right end, the price with its
        // coin left of it.
        oldPrice->setString(coins(point.origin_gold()));
        oldPrice->setTextColor(cocos2d::Color4B(kGrey));
        oldPrice->setPosition(Vec2(kPriceRight, kBaseLine));
        oldPriceCoin->setPosition(Vec2(kPriceRight, 12));
        // Measured after setString, since the width depends on the new digits. With an old price
        // 90 wide and a coin 40 wide, oldLeft is 493, the new price's coin starts at 443 and the
        // new price ends at 438.
        const float oldLeft = kPriceRight - oldPrice->getContentSize().width;
        priceCoin->setPosition(Vec2(oldLeft - 10 - priceCoin->getContentSize().width, kBaseLine));
        price->setString(coins(point.gold()));
        price->setPosition(Vec2(priceCoin->getPositionX() - 5, kBaseLine));
        strikeBar->setPosition(Vec2(kPriceRight, 28));
        oldPrice->setVisible(true);
        oldPriceCoin->setVisible(true);
        strikeBar->setVisible(true);
        break;
    }
    }
    price->setVisible(true);
    priceCoin->setVisible(true);
}

void GameShopSkipListItemLayout::onSkinBought(cocos2d::EventCustom* event) {
    const ptc::goods_entity* bought = boughtGoods(event);
    // The event may carry no goods, and this cell may have none to compare; either way it stays as
    // it is.
    if (!bought || !bought->has_goods_info() || !goods.has_goods_info()) return;
    if (bought->goods_info().skin_id() != goods.goods_info().skin_id()) return;
    // The cell's own goods are marked owned, not the event's, so its other data is kept.
    markOwned(owned(goods));
}

// Takes the goods by value, so a caller may pass a copy made from this cell's own goods.
void GameShopSkipListItemLayout::markOwned(ptc::goods_entity ownedGoods) {
    goods = std::move(ownedGoods);
    if (!goods.has_goods_info()) return;
    const ptc::goods_info_entity& info = goods.goods_info();
    name->setString(info.skin_name());
    ownedText->setVisible(true);
    hideBadges();
    hidePriceLine();
    picture->loadImage(info.image(), nullptr, true);
    picture->setVisible(true);
}
