#include "purchase/BuyVipChargePointItemLayout.h"

#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "purchase/ChargePointCardLook.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIScale9Sprite.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const ChargePointCardLook::Sizes kLook{Size(210, 171), Size(273, 234), 71.0f / 69.0f, 122.0f / 117.0f};
const cocos2d::Color3B kGrey(188, 188, 188);
const cocos2d::Color3B kPriceYellow(249, 228, 61);
constexpr float kCentreX = 127;

}  // namespace

BuyVipChargePointItemLayout* BuyVipChargePointItemLayout::create() {
    return createNode<BuyVipChargePointItemLayout>();
}

BuyVipChargePointItemLayout::BuyVipChargePointItemLayout() : ChargePointCard(kLook, true) {}

BuyVipChargePointItemLayout::~BuyVipChargePointItemLayout() = default;

bool BuyVipChargePointItemLayout::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    background = ChargePointCardLook::makeBackground(kLook);
    background->setPosition(Vec2(kCentreX, 117));
    addChild(background);

    title = cocos2d::ui::Text::create("", "", 30);
    title->setAnchorPoint(Vec2(0.5f, 0));
    title->setPosition(Vec2(kCentreX, 151));
    addChild(title);

    separator = ChargePointCardLook::makeSeparator(Size(194, 5), Vec2(kCentreX, 126));
    addChild(separator);

    priceLine = cocos2d::ui::RichText::create();
    priceLine->setAnchorPoint(Vec2(0.5f, 0));
    priceLine->setPosition(Vec2(kCentreX, 72));
    addChild(priceLine);

    originalPrice = cocos2d::ui::Text::create("", "", 26);
    originalPrice->setTextColor(cocos2d::Color4B(kGrey));
    originalPrice->setAnchorPoint(Vec2(0.5f, 0.5f));
    originalPrice->setPosition(Vec2(176, 54));
    originalPrice->setVisible(false);
    addChild(originalPrice);

    strikeLine = ChargePointCardLook::makeStrikeLine(Vec2(0.5f, 0.5f), Vec2(176, 54));
    addChild(strikeLine);

    couponBadge = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    couponBadge->setAnchorPoint(Vec2(1, 0.5f));
    couponBadge->setPosition(Vec2(kCentreX, 72));
    couponBadge->setVisible(false);
    addChild(couponBadge);

    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

void BuyVipChargePointItemLayout::setChargepoint(ptc::chargepoint_entity point) {
    chargepoint = std::move(point);
    // The in-game offers always carry their charged price in "less_gold".
    priceLine->pushBackElement(cocos2d::ui::RichElementText::create(
        0, kPriceYellow, 255, Utils::format("%d", chargepoint.less_gold()), "", 30));
    priceLine->pushBackElement(
        cocos2d::ui::RichElementImage::create(0, cocos2d::Color3B::WHITE, 255, "image/zerva_small_gcoin.png"));
    ChargePointCardLook::setTitle(title, chargepoint.name(), kLook.normal.width);
    couponBadge->setVisible(chargepoint.buy_way() == "coupon");

    originalPrice->setVisible(false);
    strikeLine->setVisible(false);
    if (chargepoint.less_gold() != chargepoint.origin_gold()) {
        originalPrice->setString(Utils::format("%d", chargepoint.origin_gold()));
        originalPrice->setVisible(true);
        strikeLine->setContentSize(Size(originalPrice->getContentSize().width + 8, 2));
        strikeLine->setVisible(true);
    }

    priceLine->setPosition(Vec2(136, 72));
    if (couponBadge->isVisible()) {
        const float width = priceLine->getContentSize().width;
        originalPrice->setPosition(Vec2(136, 54));
        strikeLine->setPosition(Vec2(136, 54));
        couponBadge->setPosition(Vec2(105 - width / 2 - 17, 72));
    } else {
        originalPrice->setPosition(Vec2(kCentreX, 54));
        strikeLine->setPosition(Vec2(kCentreX, 54));
    }
}

