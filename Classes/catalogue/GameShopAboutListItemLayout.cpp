/*
 * Lays out a goods cell once and then refills it for whatever record it is given. init() creates
 * the parts, and setGoods() hides them all, stores the record and picks one of three fillers by
 * the tab's type. Each filler sets the name and picture, lets showState() deal with the badge and
 * owned goods, and only then fills the price line. Games and bundles take price and state from the
 * charge point, other goods from the goods info.
 */
#include "catalogue/GameShopAboutListItemLayout.h"

#include <new>

#include "catalogue/GameDiscount.h"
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

constexpr float kBaseLine = 28;

}  // namespace

GameShopAboutListItemLayout* GameShopAboutListItemLayout::create() {
    return createNode<GameShopAboutListItemLayout>();
}

// The product is worked out in 64 bits, as a difference above 21,474,836 times 100 would overflow
// a 32-bit int. The checks above it keep the result within 0 and 100: a price of 199 from 200
// truncates to 0, a price of 0 from 200 gives 100.
std::string GameShopAboutListItemLayout::discountOf(int gold, int originGold) {
    // Without a known origin price there is nothing to divide by.
    if (originGold <= 0 || gold < 0 || gold >= originGold) return std::string();
    // Whole percent off, exact and truncated: 83 of 120 is 30 off.
    const int off = static_cast<int>(static_cast<long long>(originGold - gold) * 100 / originGold);
    return GameDiscount::label(off);
}

bool GameShopAboutListItemLayout::init() {
    // Must run before the rest: it sets the content size from which addBadges() works out its
    // corner.
    if (!initCell(Size(kWidth, kHeight), Size(kWidth, kHeight))) return false;
    picture = TileParts::cover(Size(400, 225), Vec2(5, 60));
    picture->setVisible(false);
    addChild(picture);
    // Added after the picture, so that the badges are drawn over it.
    addBadges();

    const Vec2 topRight(kWidth - 5, kHeight - 5);
    superscriptBackground = TileParts::stretched("gameitem_superscript_bk.png", Widget::TextureResType::PLIST,
                                                 Size(94, 43), Vec2(1, 1), topRight);
    // Leaves a border of 3 on each side of 94 by 43 (94 - 6 = 88, 43 - 6 = 37), so the edges keep
    // their shape when showGame() resizes the background.
    superscriptBackground->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    superscriptBackground->setVisible(false);
    addChild(superscriptBackground);
    // The position is a placeholder, since showGame() can only place the text once it knows its
    // size.
    superscript = text(26, cocos2d::Color3B::WHITE, Vec2(0.5f, 0.5f), Vec2::ZERO);
    addChild(superscript);

    name = text(30, cocos2d::Color3B::WHITE, Vec2(0, 0.5f), Vec2(15, kBaseLine));
    addChild(name);
    discount = text(27, kPriceYellow, Vec2(1, 0.5f), Vec2(393, kBaseLine));
    addChild(discount);
    money = text(27, kPriceYellow, Vec2(1, 0.5f), Vec2(391, kBaseLine));
    addChild(money);
    // The price grows leftwards from 360 and the coin starts at 362, so the gap stays 2 however
    // many digits there are.
    coinPrice = text(32, kPriceYellow, Vec2(1, 0.5f), Vec2(360, kBaseLine));
    addChild(coinPrice);
    coin = sheetPicture(kCoin, Vec2(0, 0.5f), Vec2(362, kBaseLine));
    addChild(coin);
    ownedText = text(30, kGrey, Vec2(1, 0.5f), Vec2(303, kBaseLine));
    ownedText->setString(Utils::getString("gameshop_haved"));
    addChild(ownedText);
    return true;
}

void GameShopAboutListItemLayout::hideContent() {
    // The element type is spelled out because the pointers are of different widget classes, from
    // which no common type could be deduced.
    for (Widget* part : std::initializer_list<Widget*>{picture, name, superscript, superscriptBackground, newBadge,
                                                      recommendedBadge, ownedText, coinPrice, coin, discount, money}) {
        part->setVisible(false);
    }
}

void GameShopAboutListItemLayout::setGoods(ptc::goods_entity shown, ptc::goods_type_entity tab) {
    goods = std::move(shown);
    // Comes before the check for goods info, so a record without it leaves an empty cell and not
    // the parts of the previous goods.
    hideContent();
    if (!goods.has_goods_info()) return;
    kind = tab.type();
    const ptc::goods_info_entity& info = goods.goods_info();
    if (kind == kGameKind) {
        showGame(info);
    } else if (kind == kBundleKind) {
        showBundle(info);
    } else {
        showOther(info);
    }
}

void GameShopAboutListItemLayout::showPicture(const std::string& address) {
    // Replaces the previous goods' picture before the new address is loaded.
    picture->loadTexture(kDefaultPicture);
    picture->loadImage(address, nullptr, true);
    picture->setVisible(true);
}

bool GameShopAboutListItemLayout::showState(int typeWeight) {
    if (!showBadgeOf(typeWeight)) return false;
    ownedText->setVisible(true);
    return true;
}

void GameShopAboutListItemLayout::showMoney(const std::string& text, const cocos2d::Color3B& colour) {
    money->setString(text);
    // Set on each call because the same label shows yellow prices and the grey not-for-sale text.
    money->setTextColor(cocos2d::Color4B(colour));
    money->setVisible(true);
}

void GameShopAboutListItemLayout::showGame(const ptc::goods_info_entity& info) {
    if (!info.game_name().empty()) {
        name->setString(info.short_name());
        name->setVisible(true);
        superscript->setString(info.short_game_name());
        superscript->setTextColor(cocos2d::Color4B::WHITE);
        // Measured after setString(), as the background follows the text with 5 to spare on each
        // side. A text of 80 by 30 gives a background of 90 by 40; its top-right corner is at
        // (405, 285), so the centred text goes to (360, 265).
        const Size size = superscript->getContentSize();
        superscriptBackground->setContentSize(Size(size.width + 10, size.height + 10));
        superscript->setPosition(superscriptBackground->getPosition() -
                                 Vec2((size.width + 10) / 2, (size.height + 10) / 2));
        superscriptBackground->setVisible(true);
        superscript->setVisible(true);
        showPicture(info.cp_img());
    }
    const ptc::chargepoint_entity& point = goods.chargepoint();
    // Owned goods stop here and show the owned text in place of a price.
    if (showState(point.type_weight())) return;
    // A price of 0 is still a price and shows with the coin; only a negative one means not for
    // sale.
    if (point.gold() >= 0) {
        coinPrice->setString(coins(point.gold()));
        coinPrice->setVisible(true);
        coin->setVisible(true);
    } else {
        showMoney(Utils::getString("gameshop_notbuy"), kGrey);
    }
}

void GameShopAboutListItemLayout::showBundle(const ptc::goods_info_entity& info) {
    name->setString(info.pack_name());
    name->setVisible(true);
    showPicture(info.pack_pic());
    const ptc::chargepoint_entity& point = goods.chargepoint();
    if (showState(point.type_weight())) return;
    if (point.gold() < 0) {
        showMoney(Utils::getString("gameshop_notbuy"), kGrey);
        return;
    }
    if (point.gold() == point.origin_gold()) {
        // The text is kept in the hidden label, as the service's own pages do.
        discount->setString(Utils::getString("free_lab"));
        return;
    }
    const std::string label = discountOf(point.gold(), point.origin_gold());
    if (label.empty()) return;
    // The name is cut to kNameLimit only once there is a discount to share the line with;
    // otherwise the full name set above stays.
    name->setString(Utils::truncateWithEllipsis(info.pack_name(), kNameLimit));
    discount->setString(label);
    discount->setVisible(true);
}

void GameShopAboutListItemLayout::showOther(const ptc::goods_info_entity& info) {
    name->setString(info.name());
    name->setVisible(true);
    showPicture(info.img_url());
    if (showState(info.type_weight())) return;
    if (info.gold() >= 0) {
        showMoney(Utils::formatLocalized("gameshop_yuan", info.gold()), kPriceYellow);
    } else {
        showMoney(Utils::getString("gameshop_notbuy"), kGrey);
    }
}
