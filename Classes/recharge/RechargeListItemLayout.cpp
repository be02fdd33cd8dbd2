#include "recharge/RechargeListItemLayout.h"

#include <climits>
#include <new>
#include <utility>

#include "2d/CCActionInterval.h"
#include "2d/CCClippingNode.h"
#include "2d/CCLabelAtlas.h"
#include "2d/CCSprite.h"
#include "core/CreateNode.h"
#include "renderer/CCTexture2D.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Vec2 kCentre(226, 223);
constexpr float kNarrowStencil = 249;
constexpr float kWideStencil = 372;
constexpr float kRaisedScale = 1.023f;
constexpr float kRiseSeconds = 0.1f;
constexpr float kDigitsY = 350;
const cocos2d::Color3B kRaisedPrice(35, 170, 55);

cocos2d::ui::ImageView* panel(const std::string& name, Widget::TextureResType type, const Size& size) {
    auto* image = cocos2d::ui::ImageView::create(name, type);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2(0.5f, 0.5f));
    image->setPosition(kCentre);
    return image;
}

cocos2d::LabelAtlas* digitLabel(const std::string& atlas, const Vec2& at) {
    cocos2d::LabelAtlas* label = cocos2d::LabelAtlas::create("0", atlas, 27, 37, '0');
    // Without its digit strip the label stays empty rather than missing.
    if (!label) label = cocos2d::LabelAtlas::create();
    label->setAnchorPoint(Vec2::ZERO);
    label->setPosition(at);
    return label;
}

}  // namespace

RechargeListItemLayout* RechargeListItemLayout::create() {
    return createNode<RechargeListItemLayout>();
}

bool RechargeListItemLayout::isCustomEntry(const ptc::payment_num_entity& shown) {
    return shown.currency_value() <= 0 && shown.code().empty();
}

bool RechargeListItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    normalBackground = panel("rechargeitem_bk.png", Widget::TextureResType::PLIST, Size(372, 374));
    selectedBackground = panel("image/recharge_item_select_bk.png", Widget::TextureResType::LOCAL, Size(433, 435));
    selectedBackground->setVisible(false);
    setFocusEnabled(true);
    setTouchEnabled(true);
    goldAreaBackground = panel("rechargeitem_gold_bk.png", Widget::TextureResType::PLIST, Size(249, 214));

    shadowDigits = digitLabel("image/shadownumber.png", Vec2(185, 369));
    shadowDigits->setVisible(false);
    customText = cocos2d::ui::Text::create(Utils::getString("custom_gold_lab"), "", 36);
    customText->setAnchorPoint(Vec2(0.5f, 0));
    customText->setPosition(Vec2(226, 352));
    customText->setVisible(false);
    digits = digitLabel("image/normalnumber.png", Vec2(189, 369));
    coinIcon = cocos2d::ui::ImageView::create("number_g.png", Widget::TextureResType::PLIST);
    coinIcon->setAnchorPoint(Vec2::ZERO);
    coinIcon->setPosition(Vec2(189 + digits->getContentSize().width, 369));

    picture = AnyImageView::create();
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(Size(372, 374));
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    pictureStencil = cocos2d::Sprite::createWithSpriteFrameName("rechargeitem_gold_bk.png");
    if (!pictureStencil) pictureStencil = cocos2d::Sprite::create();
    if (cocos2d::Texture2D* texture = pictureStencil->getTexture()) texture->setAntiAliasTexParameters();
    pictureClip = cocos2d::ClippingNode::create(pictureStencil);
    pictureClip->setAnchorPoint(Vec2(0.5f, 0.5f));
    pictureClip->setPosition(kCentre);
    pictureClip->addChild(picture);
    fitStencil(kNarrowStencil);

    priceBar = cocos2d::ui::Button::create("recharge_item_rmb_normal.png", "recharge_item_rmb_select.png",
                                           "recharge_item_rmb_normal.png", Widget::TextureResType::PLIST);
    priceBar->setTitleFontSize(24);
    priceBar->setTitleColor(cocos2d::Color3B::WHITE);
    priceBar->setAnchorPoint(Vec2(0.5f, 0));
    priceBar->setPosition(Vec2(226, 56));
    priceBar->setFocusEnabled(false);
    priceBar->setTouchEnabled(false);

    for (cocos2d::Node* child : std::initializer_list<cocos2d::Node*>{
             normalBackground, selectedBackground, goldAreaBackground, shadowDigits, customText, digits, coinIcon,
             pictureClip, priceBar}) {
        addChild(child);
    }
    return true;
}

void RechargeListItemLayout::fitStencil(float width) {
    const float own = pictureStencil->getContentSize().width;
    if (own > 0) pictureStencil->setScale(width / own);
}

void RechargeListItemLayout::setData(ptc::payment_num_entity shown) {
    amount = std::move(shown);
    if (!priceBar) return;
    const bool custom = isCustomEntry(amount);
    if (custom) {
        priceBar->setTitleText(Utils::getString("click_to_input_lab"));
        shadowDigits->setVisible(false);
        digits->setVisible(false);
        customText->setVisible(true);
        coinIcon->setVisible(false);
    } else {
        customText->setVisible(false);
        digits->setVisible(!raised || amount.currency_value() <= 0);
        shadowDigits->setVisible(raised && amount.currency_value() > 0);
        coinIcon->setVisible(true);
        digits->setString(amount.gold_string());
        shadowDigits->setString(amount.gold_string());
        // Digits and icon together stand in the middle of the tile.
        const float w = digits->getContentSize().width;
        const float c = coinIcon->getContentSize().width;
        const int x = 226 - static_cast<int>(w + c) / 2;
        digits->setPosition(Vec2(static_cast<float>(x), kDigitsY));
        shadowDigits->setPosition(Vec2(static_cast<float>(x), kDigitsY));
        coinIcon->setPosition(Vec2(static_cast<float>(x) + w, kDigitsY));
        priceBar->setTitleText(amount.currency_string());
    }
    if (!amount.bg_url().empty()) {
        picture->loadImage(amount.bg_url(), nullptr, true);
    } else {
        picture->loadTexture(custom ? "image/gold_rmb_custom.png" : "image/gold_rmb_default.png",
                             Widget::TextureResType::LOCAL);
    }
}

void RechargeListItemLayout::onPressStateChangedToPressed() {
    if (!normalBackground) return;
    raised = true;
    normalBackground->setVisible(false);
    selectedBackground->setVisible(true);
    selectedBackground->stopAllActions();
    selectedBackground->runAction(cocos2d::ScaleTo::create(kRiseSeconds, kRaisedScale));
    setLocalZOrder(INT_MAX);
    if (amount.currency_value() > 0) {
        digits->setVisible(false);
        shadowDigits->setVisible(true);
    }
    coinIcon->loadTexture("numbershadow_g.png", Widget::TextureResType::PLIST);
    fitStencil(kWideStencil);
    goldAreaBackground->setVisible(false);
    priceBar->setHighlighted(true);
    priceBar->setTitleColor(kRaisedPrice);
}

void RechargeListItemLayout::onPressStateChangedToNormal() { lower(); }

void RechargeListItemLayout::onPressStateChangedToDisabled() { lower(); }

void RechargeListItemLayout::lower() {
    if (!normalBackground) return;
    raised = false;
    selectedBackground->stopAllActions();
    selectedBackground->runAction(cocos2d::ScaleTo::create(kRiseSeconds, 1.0f));
    selectedBackground->setVisible(false);
    normalBackground->setVisible(true);
    setLocalZOrder(0);
    if (amount.currency_value() > 0) {
        digits->setVisible(true);
        shadowDigits->setVisible(false);
    }
    coinIcon->loadTexture("number_g.png", Widget::TextureResType::PLIST);
    fitStencil(kNarrowStencil);
    goldAreaBackground->setVisible(true);
    priceBar->setHighlighted(false);
    priceBar->setTitleColor(cocos2d::Color3B::WHITE);
}
