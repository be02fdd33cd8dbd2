/*
 * Creates all seven pieces of the price line once and afterwards just shows, fills and places
 * them. init() adds them under their tags, and setPrice() finds them by tag, decides which are
 * visible, and then packs the visible ones from left to right. The width that results becomes the
 * layout's own, which is what an anchor in the middle relies on.
 */
#include "ninja/NinjaStroeCoinLayout.h"

#include <new>
#include <string>

#include "2d/CCDrawNode.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "core/Utils.h"

using cocos2d::Vec2;

namespace {

constexpr float kHeight = 26;
constexpr float kMiddle = 13;
constexpr float kFontSize = 26;
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color4F kStrikeColour(0.74f, 0.74f, 0.74f, 1);
// Order on screen, which differs from the order of the tag values. A piece left out here would be
// neither placed nor counted in the width.
constexpr int kOrder[] = {NinjaStroeCoinLayout::kOriginLabel, NinjaStroeCoinLayout::kOriginAmount,
                          NinjaStroeCoinLayout::kGoldAmount,  NinjaStroeCoinLayout::kGoldIcon,
                          NinjaStroeCoinLayout::kSlash,       NinjaStroeCoinLayout::kCoinAmount,
                          NinjaStroeCoinLayout::kCoinIcon};

// The gap also follows the last visible piece, so the line's width ends with 5 units of space.
float gapAfter(int tag) {
    if (tag == NinjaStroeCoinLayout::kOriginLabel) return 2;
    if (tag == NinjaStroeCoinLayout::kOriginAmount) return 14;
    return 5;
}

cocos2d::Label* label(const std::string& text) {
    cocos2d::Label* piece = cocos2d::Label::create();
    piece->setSystemFontSize(kFontSize);
    piece->setString(text);
    return piece;
}

}  // namespace

NinjaStroeCoinLayout* NinjaStroeCoinLayout::create() {
    return createNode<NinjaStroeCoinLayout>();
}

bool NinjaStroeCoinLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(cocos2d::Size(5, kHeight));

    cocos2d::Label* originLabel = label(Utils::getString("ninja_store_orign_money"));
    originLabel->setTextColor(cocos2d::Color4B(kGrey));
    cocos2d::Label* originAmount = label("");
    originAmount->setTextColor(cocos2d::Color4B(kGrey));
    cocos2d::DrawNode* strike = cocos2d::DrawNode::create(2);
    strike->setPosition(Vec2(0, kMiddle));
    // As a child of the full price, the strike moves and hides together with it.
    originAmount->addChild(strike, 0, kStrikeTag);

    const std::pair<int, cocos2d::Node*> pieces[] = {
        {kOriginLabel, originLabel},
        {kOriginAmount, originAmount},
        {kGoldAmount, label("")},
        {kGoldIcon, cocos2d::Sprite::create("image/zerva_gcoin.png")},
        {kSlash, label("/")},
        {kCoinAmount, label("")},
        {kCoinIcon, cocos2d::Sprite::create("image/zerva_yuncoin.png")},
    };
    for (const auto& [tag, piece] : pieces) {
        // A sprite whose image cannot be loaded is null. Creation fails then, because setPrice()
        // uses the tagged children without checking them.
        if (!piece) return false;
        // The left anchor lets setPrice() place each piece by its left edge.
        piece->setAnchorPoint(Vec2(0, 0.5f));
        piece->setPosition(Vec2(0, kMiddle));
        addChild(piece, 0, tag);
    }
    return true;
}

// For setPrice(-1, 80, -1, 100) the line shows the label, 100 struck through, 80 and the gold
// icon. With an origin of 80 or -1 the struck part is left out.
void NinjaStroeCoinLayout::setPrice(int coin, int gold, int originCoin, int originGold) {
    const bool hasCoin = coin >= 1;
    const bool hasGold = gold >= 1;
    auto show = [this](int tag, bool visible) { getChildByTag(tag)->setVisible(visible); };
    auto text = [this](int tag, int amount) {
        static_cast<cocos2d::Label*>(getChildByTag(tag))->setString(std::to_string(amount));
    };

    if (!hasCoin && !hasGold) {
        // Hides the line as a whole; the pieces keep their own visibility, and the packing below
        // still runs over them.
        setVisible(false);
    } else {
        setVisible(true);
        // Only a one-currency offer shows its full price, and only when it differs.
        const int origin = hasGold ? originGold : originCoin;
        const int price = hasGold ? gold : coin;
        const bool showOrigin = hasCoin != hasGold && origin >= 1 && origin != price;
        show(kOriginLabel, showOrigin);
        show(kOriginAmount, showOrigin);
        show(kGoldAmount, hasGold);
        show(kGoldIcon, hasGold);
        show(kSlash, hasGold && hasCoin);
        show(kCoinAmount, hasCoin);
        show(kCoinIcon, hasCoin);
        if (hasGold) text(kGoldAmount, gold);
        if (hasCoin) text(kCoinAmount, coin);
        if (showOrigin) {
            text(kOriginAmount, origin);
            cocos2d::Node* amount = getChildByTag(kOriginAmount);
            auto* strike = static_cast<cocos2d::DrawNode*>(amount->getChildByTag(kStrikeTag));
            // A DrawNode keeps what was drawn before, so the old strike has to go first. The text
            // is set above, so the width measured here is that of the new digits.
            strike->clear();
            strike->drawLine(Vec2::ZERO, Vec2(amount->getContentSize().width, 0), kStrikeColour);
        }
    }

    // With an amount 40 wide and an icon 30 wide, the amount sits at 0, the icon at 45, and the
    // line becomes 80 wide.
    float x = 0;
    for (int tag : kOrder) {
        cocos2d::Node* piece = getChildByTag(tag);
        if (!piece->isVisible()) continue;
        piece->setPosition(Vec2(x, kMiddle));
        x += piece->getContentSize().width + gapAfter(tag);
    }
    setContentSize(cocos2d::Size(x, kHeight));
}
