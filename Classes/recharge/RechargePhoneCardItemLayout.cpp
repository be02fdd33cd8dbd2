/*
 * Draws one card value as a tile with two looks, resting and raised. Both looks are built in init
 * and stacked in place; the press-state callbacks of the widget only switch visibility, swap the
 * coin picture and scale the raised background. setValue and setPayChannelId may be called again
 * whenever a tile is reused, and they overwrite what was shown. They need the children that init
 * creates.
 */
#include "recharge/RechargePhoneCardItemLayout.h"

#include <climits>
#include <new>

#include "2d/CCActionInterval.h"
#include "2d/CCLabelAtlas.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "recharge/RechargePanels.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const Vec2 kCentre(210, 152);
constexpr float kRiseSeconds = 0.1f;

// Makes an image stretched to a fixed size, whatever the size of its texture; content adaptation
// has to be off before the size is set.
cocos2d::ui::ImageView* picture(const std::string& name, Widget::TextureResType type, const Size& size,
                                const Vec2& anchor, const Vec2& at) {
    auto* image = cocos2d::ui::ImageView::create(name, type);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(anchor);
    image->setPosition(at);
    return image;
}

cocos2d::LabelAtlas* digits(const std::string& atlas, int width, int height, const Vec2& at) {
    // The strip's glyphs follow character codes from '0', so "7" picks the eighth glyph. Width and
    // height are those of one glyph and must match the strip.
    cocos2d::LabelAtlas* label = cocos2d::LabelAtlas::create("0", atlas, width, height, '0');
    // Without its digit strip the label stays empty rather than missing.
    if (!label) label = cocos2d::LabelAtlas::create();
    label->setAnchorPoint(Vec2(0.5f, 0));
    label->setPosition(at);
    return label;
}

}  // namespace

RechargePhoneCardItemLayout* RechargePhoneCardItemLayout::create() {
    return createNode<RechargePhoneCardItemLayout>();
}

const char* RechargePhoneCardItemLayout::operatorPicture(int code) {
    switch (code) {
        case recharge::kChinaUnicom:
            return "phonecard_chinaunicom.png";
        case recharge::kChinaTelecom:
            return "phonecard_chinatelecom.png";
        // Covers code 0 as well, which init passes before the operator is known.
        default:
            return "phonecard_chinamobile_icon.png";
    }
}

bool RechargePhoneCardItemLayout::init() {
    if (!Layout::init()) return false;
    setContentSize(Size(420, 310));
    // Children with equal order are drawn as added: both backgrounds come first, so the card, the
    // operator's mark and the numbers stay visible on either one.
    normalBackground = picture("rechargeitem_bk.png", Widget::TextureResType::PLIST, Size(390, 280),
                               Vec2(0.5f, 0.5f), kCentre);
    addChild(normalBackground);
    selectedBackground = picture("image/recharge_phonecard_item_select_bk.png", Widget::TextureResType::LOCAL,
                                 Size(453, 343), Vec2(0.5f, 0.5f), kCentre);
    selectedBackground->setVisible(false);
    addChild(selectedBackground);
    cardFrame = picture("image/phonecard_bk.png", Widget::TextureResType::LOCAL, Size(294, 169), Vec2(0.5f, 0),
                        Vec2(210, 48));
    addChild(cardFrame);
    operatorImage = picture(operatorPicture(0), Widget::TextureResType::PLIST, Size(105, 39), Vec2::ZERO,
                            Vec2(70, 167));
    addChild(operatorImage);
    priceLabel = digits("image/rmbnumber.png", 41, 57, Vec2(210, 101));
    addChild(priceLabel);
    goldLabel = digits("image/normalnumber.png", 27, 37, Vec2(210, 230));
    addChild(goldLabel);
    // Same place and glyph size as goldLabel, so swapping the two on a press does not shift the
    // number.
    goldShadowLabel = digits("image/shadownumber.png", 27, 37, Vec2(210, 230));
    goldShadowLabel->setVisible(false);
    addChild(goldShadowLabel);
    coinIcon = picture("number_g.png", Widget::TextureResType::PLIST, Size(37, 38), Vec2::ZERO, Vec2(210, 230));
    addChild(coinIcon);
    // A layout takes no touches by default; without this the click listener set by the grid would
    // never fire.
    setTouchEnabled(true);
    setEnabled(true);
    setFocusEnabled(true);
    return true;
}

void RechargePhoneCardItemLayout::setValue(const ptc::rmb_gold_entity& shown) {
    value = shown;
    const std::string gold = Utils::format("%d", value.gold());
    // Both labels get the text, since either may be the visible one when a press changes the look.
    goldLabel->setString(gold);
    goldShadowLabel->setString(gold);
    // ":" follows "9" in the price atlas: the yuan sign after the number.
    priceLabel->setString(Utils::format("%d%s", value.rmb(), ":"));
    // Must follow setString, as it uses the new width. The label is centred on 210, so half its
    // width further is its right end: "100" is 3 * 27 = 81 wide and the coin starts at 250.5.
    coinIcon->setPosition(Vec2(goldLabel->getContentSize().width / 2 + 210, 230));
}

void RechargePhoneCardItemLayout::setPayChannelId(int code) {
    payChannelId = code;
    operatorImage->loadTexture(operatorPicture(code), Widget::TextureResType::PLIST);
}

void RechargePhoneCardItemLayout::onPressStateChangedToPressed() {
    // The base init can already report a state change, before the children exist. normalBackground
    // is the first one made, so null means there is nothing to switch yet.
    if (!normalBackground) return;
    coinIcon->loadTexture("numbershadow_g.png", Widget::TextureResType::PLIST);
    goldShadowLabel->setVisible(true);
    goldLabel->setVisible(false);
    normalBackground->setVisible(false);
    setLocalZOrder(INT_MAX);
    selectedBackground->setVisible(true);
    // Ends a scaling still under way from the last change, so two actions do not pull at the same
    // scale.
    selectedBackground->stopAllActions();
    // Grows the 453 by 343 background to 463 by 353. ScaleTo sets an absolute scale, so repeated
    // presses do not add up.
    selectedBackground->runAction(cocos2d::ScaleTo::create(kRiseSeconds, 463.0f / 453.0f, 353.0f / 343.0f));
}

void RechargePhoneCardItemLayout::onPressStateChangedToNormal() { lower(); }

void RechargePhoneCardItemLayout::onPressStateChangedToDisabled() { lower(); }

// Undoes the pressed look for both the normal and the disabled state. It may run on a tile that
// was never raised, where it changes nothing visible.
void RechargePhoneCardItemLayout::lower() {
    if (!normalBackground) return;
    goldShadowLabel->setVisible(false);
    goldLabel->setVisible(true);
    selectedBackground->stopAllActions();
    selectedBackground->runAction(cocos2d::ScaleTo::create(kRiseSeconds, 1.0f));
    // Hidden at once, so the shrinking runs unseen and brings the scale back to 1 for the next
    // press.
    selectedBackground->setVisible(false);
    normalBackground->setVisible(true);
    coinIcon->loadTexture("number_g.png", Widget::TextureResType::PLIST);
    setLocalZOrder(0);
}
