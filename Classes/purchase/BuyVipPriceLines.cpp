/*
 * Lays out three captioned gold amounts on a panel and fills them for the selected term. build
 * creates the labels and keeps pointers to the four that change, while the panel owns them as
 * children. It must therefore run before show, and the panel must outlive every call to show. show
 * can be called again for each newly selected term.
 */
#include "purchase/BuyVipPriceLines.h"

#include <string>

#include "core/Utils.h"
#include "purchase/VipOffers.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Text;

namespace {

const cocos2d::Color3B kPriceColour(246, 226, 43);
const cocos2d::Color3B kCouponColour(188, 188, 188);

// Leaves the label without a parent; the caller has to add it to the panel to keep it.
Text* panelText(const std::string& text, int size, const cocos2d::Color3B& colour, const Vec2& anchor,
                const Vec2& position) {
    Text* label = Text::create(text, "", size);
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

}  // namespace

void BuyVipPriceLines::build(cocos2d::Node* panel) {
    const float rows[] = {314, 256, 188};
    const char* captions[] = {"buy_vip_orign_lab", "buy_vip_disconver_lab", "buy_vip_need_pay_lab"};
    for (int i = 0; i < 3; ++i) {
        panel->addChild(panelText(Utils::getString(captions[i]), 36, cocos2d::Color3B::WHITE, Vec2::ZERO,
                                  Vec2(132, rows[i])));
    }
    auto* line = cocos2d::ui::ImageView::create("image/buy_vip_dialog_line.png");
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(907, 5));
    line->setAnchorPoint(Vec2(0.5f, 0));
    line->setPosition(Vec2(573.5f, 235));
    panel->addChild(line);
    // Captions stand on their bottom edge and values on their middle, so each value row is 18
    // higher, as 332 against 314.
    const float valueRows[] = {332, 274, 206};
    for (float y : valueRows) {
        auto* coin = cocos2d::ui::ImageView::create("image/zerva_small_gcoin.png");
        coin->setAnchorPoint(Vec2(0, 0.5f));
        coin->setPosition(Vec2(981, y));
        panel->addChild(coin);
    }
    // Pointers to the members let one loop create the labels and store them for show.
    Text** values[] = {&originPriceText, &discountText, &payText};
    for (int i = 0; i < 3; ++i) {
        *values[i] = panelText("", 36, kPriceColour, Vec2(1, 0.5f), Vec2(972, valueRows[i]));
        panel->addChild(*values[i]);
    }
    // Only a starting place: show moves it next to the discount.
    couponText = panelText("", 26, kCouponColour, Vec2(1, 0.5f), Vec2(972, 206));
    couponText->setVisible(false);
    panel->addChild(couponText);
}

void BuyVipPriceLines::show(const ptc::chargepoint_entity& point, bool couponOffered) {
    originPriceText->setString(Utils::format("%d", point.origin_gold()));
    const int pay = vip_offers::chargedGold(point);
    // Paid minus original, so a reduction carries a minus sign: 800 paid for 1000 shows -200.
    discountText->setString(Utils::format("%d", pay - point.origin_gold()));
    payText->setString(Utils::format("%d", pay));
    couponText->setVisible(couponOffered);
    // The discount is anchored at its right edge and grows to the left, so its width is read after
    // its text is set. At 60 wide, the coupon line ends at 972 - 60 - 30 = 882.
    couponText->setPosition(Vec2(discountText->getPositionX() - discountText->getContentSize().width - 30,
                                 discountText->getPositionY()));
    for (const ptc::chargepoint_coupon_entity& offer : point.coupon()) {
        // The coupon in use is recognised by its price matching the reduced price of the term; the
        // first match gives the title.
        if (offer.gold() == point.less_gold()) {
            couponText->setString(Utils::formatLocalized("buy_vip_dialog_coupon_lab", offer.title().c_str()));
            break;
        }
    }
}
