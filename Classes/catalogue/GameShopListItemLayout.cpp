/*
 * Builds the widgets of one goods cell once and then only shows, hides and refills them. init()
 * creates the parts and subscribes to the purchase event; setGoods() first goes back to the bare
 * frame and avatar, then turns on the name, the picture and either the owned text or the price
 * line. A purchase comes in through onGoodsBought(), which ends in markOwned(). The goods member
 * is the shared state: a purchase is compared with whatever setGoods() or markOwned() stored last.
 */
#include "catalogue/GameShopListItemLayout.h"

#include <new>

#include "2d/CCClippingNode.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/VideoWidgets.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Vec2 kAvatarCentre(158, 177);
constexpr float kAvatarSide = 159;
// 24 more than the avatar, so the picture reaches 12 beyond it on each side.
constexpr float kPictureSide = 183;

}  // namespace

GameShopListItemLayout* GameShopListItemLayout::create() {
    return createNode<GameShopListItemLayout>();
}

bool GameShopListItemLayout::init() {
    // The 307 x 343 frame placed at (5, 5) leaves a margin of 5 on all four sides of the 317 x 353
    // cell.
    if (!initCell(Size(kWidth, kHeight), Size(307, 343))) return false;
    shopFrame = TileParts::stretched("image/shoplist_item_normal.png", Widget::TextureResType::LOCAL, Size(307, 343),
                                     Vec2::ZERO, Vec2(5, 5));
    addChild(shopFrame);
    addBadges();

    name = text(26, cocos2d::Color3B(231, 224, 192), Vec2(0.5f, 0), Vec2(153, 308));
    addChild(name);

    // The goods are tried on the user himself: his avatar in its round
    // frame, the goods picture a little larger over it.
    video_widgets::RoundAvatar parts = video_widgets::makeRoundAvatar(this, kAvatarCentre, kAvatarSide, kPictureSide);
    avatarBackground = parts.frame;
    avatarBackground->loadTexture(video_widgets::kGeneralFrame, Widget::TextureResType::PLIST);
    avatarMask = parts.clip;
    avatar = parts.avatar;
    avatar->loadImage(MyUser::getAvatar(), nullptr, true);
    picture = parts.titleFrame;
    picture->setVisible(false);

    price = text(36, kPriceYellow, Vec2(0.5f, 0), Vec2(150, 22));
    addChild(price);
    priceCoin = sheetPicture(kCoin, Vec2(0, 0.5f), Vec2(130, 38));
    addChild(priceCoin);
    oldPrice = text(32, kGrey, Vec2(1, 0), Vec2(253, 22));
    addChild(oldPrice);
    oldPriceCoin = sheetPicture(kCoin, Vec2(0, 0.5f), Vec2(256, 38));
    addChild(oldPriceCoin);
    // No width yet: showPriceLine() sizes the line once the old price's text is set.
    strikeLine = cocos2d::ui::Layout::create();
    strikeLine->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strikeLine->setBackGroundColor(kGrey);
    strikeLine->setAnchorPoint(Vec2(0.5f, 0));
    strikeLine->setPosition(Vec2(216, 36));
    strikeLine->setVisible(false);
    addChild(strikeLine);
    ownedText = text(30, kGrey, Vec2(0.5f, 0.5f), Vec2(158.5f, 43));
    ownedText->setString(Utils::getString("gameshop_haved"));
    addChild(ownedText);

    listenForPurchase("updata_title_status", [this](cocos2d::EventCustom* event) {
        if (const ptc::goods_entity* bought = boughtGoods(event)) onGoodsBought(*bought);
    });
    return true;
}

void GameShopListItemLayout::hidePriceLine() {
    for (Widget* part : std::initializer_list<Widget*>{price, priceCoin, oldPrice, oldPriceCoin, strikeLine}) {
        part->setVisible(false);
    }
}

void GameShopListItemLayout::setGoods(ptc::goods_entity shown, ptc::goods_type_entity) {
    goods = std::move(shown);
    shopFrame->setVisible(true);
    avatarBackground->setVisible(true);
    avatarMask->setVisible(true);
    name->setVisible(false);
    ownedText->setVisible(false);
    hideBadges();
    hidePriceLine();
    picture->setVisible(false);
    // A placeholder stops here, with the frame and the avatar showing and the name, badges and
    // prices of earlier goods hidden.
    if (!goods.has_goods_info()) return;

    const ptc::goods_info_entity& info = goods.goods_info();
    // An empty name keeps the picture hidden too, but the badge and the price are still worked out
    // below.
    if (!info.name().empty()) {
        name->setString(info.name());
        name->setVisible(true);
        picture->loadImage(info.image(), nullptr, true);
        picture->setVisible(true);
    }
    if (showBadgeOf(goods.chargepoint().type_weight())) {
        ownedText->setVisible(true);
        return;
    }
    showPriceLine();
}

// Only turns parts on, so hidePriceLine() has to run first, as it does in setGoods(). Otherwise a
// plain price would keep the old price and the strike line of earlier discounted goods.
void GameShopListItemLayout::showPriceLine() {
    const ptc::chargepoint_entity& point = goods.chargepoint();
    switch (priceLineOf(point)) {
    case PriceLine::None:
        return;
    case PriceLine::Price:
        price->setString(coins(point.gold()));
        // Anchor and position are set each time because the discounted layout moves the same
        // label.
        price->setAnchorPoint(Vec2(0.5f, 0));
        price->setPosition(Vec2(150, 22));
        // Needs the new string already set, as the width comes from it: a price 80 wide, centred
        // on 150, puts the coin at 150 + 40 + 7 = 197.
        priceCoin->setPosition(Vec2(price->getPositionX() + price->getContentSize().width / 2 + 7, 38));
        price->setVisible(true);
        priceCoin->setVisible(true);
        return;
    case PriceLine::Discounted:
        priceCoin->setPosition(Vec2(130, 38));
        price->setString(coins(point.gold()));
        // Right-aligned, so a longer price grows to the left and its end stays 6 short of the coin
        // at 130.
        price->setAnchorPoint(Vec2(1, 0));
        price->setPosition(Vec2(124, 22));
        oldPrice->setString(coins(point.origin_gold()));
        oldPrice->setTextColor(cocos2d::Color4B(kGrey));
        strikeLine->setContentSize(Size(oldPrice->getContentSize().width + 8, 4));
        for (Widget* part : std::initializer_list<Widget*>{price, priceCoin, oldPrice, oldPriceCoin, strikeLine}) {
            part->setVisible(true);
        }
        return;
    }
}

void GameShopListItemLayout::markOwned(ptc::goods_entity ownedGoods) {
    goods = std::move(ownedGoods);
    const ptc::goods_info_entity& info = goods.goods_info();
    name->setString(info.name());
    name->setVisible(!info.name().empty());
    ownedText->setVisible(true);
    hidePriceLine();
    hideBadges();
    picture->loadImage(info.image(), nullptr, true);
    picture->setVisible(true);
}

void GameShopListItemLayout::onGoodsBought(const ptc::goods_entity& bought) {
    // Cells that never showed goods (placeholders) match nothing.
    if (!goods.has_goods_info() || !bought.has_goods_info()) return;
    if (bought.goods_info().id() != goods.goods_info().id()) return;
    // markOwned() gets a record built from this cell's own goods; the one that came with the event
    // serves for the id check only.
    markOwned(owned(goods));
}
