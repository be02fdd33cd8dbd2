#include "purchase/DisountCouponDialogItem.h"

#include <new>

#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/CocosGUI.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

const cocos2d::Color3B kAmount(247, 225, 49);
const cocos2d::Color3B kWords(188, 188, 188);
constexpr float kFontSize = 36;
constexpr int kTagText = 1;
constexpr int kTagImage = 6;
constexpr const char* kGoldIcon = "image/zerva_gcoin.png";

// Charge-point types whose saving is never the SVIP discount.
bool hasSvipDiscount(int type) { return type != 6 && type != 10 && type != 11; }

cocos2d::ui::Text* text(cocos2d::ui::Layout* row, float size, const cocos2d::Color3B& colour, const Vec2& anchor,
                        const Vec2& at) {
    auto* label = cocos2d::ui::Text::create("", "", size);
    label->setTextColor(cocos2d::Color4B(colour));
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    row->addChild(label);
    return label;
}

}  // namespace

DisountCouponDialogItem* DisountCouponDialogItem::create(ptc::chargepoint_entity chargepoint, int couponIndex,
                                                         bool changeMode) {
    return createNode<DisountCouponDialogItem>(std::move(chargepoint), couponIndex, changeMode);
}

DisountCouponDialogItem::~DisountCouponDialogItem() = default;

bool DisountCouponDialogItem::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    auto* highlight = cocos2d::ui::ImageView::create("game_queue_item_press.png", Widget::TextureResType::PLIST);
    highlight->setScale9Enabled(true);
    highlight->ignoreContentAdaptWithSize(false);
    highlight->setContentSize(Size(kWidth, kHeight));
    highlight->setAnchorPoint(Vec2(0.5f, 0.5f));
    highlight->setPosition(Vec2(kWidth / 2, kHeight / 2));
    highlight->setTag(kTagPressHighlight);
    highlight->setVisible(false);
    addChild(highlight);

    auto* line = cocos2d::ui::ImageView::create("gamedetail_rank_line.png", Widget::TextureResType::PLIST);
    line->ignoreContentAdaptWithSize(false);
    line->setContentSize(Size(905, 2));
    line->setAnchorPoint(Vec2(0.5f, 0));
    line->setPosition(Vec2(kWidth / 2, 0));
    addChild(line);

    title = text(this, 36, cocos2d::Color3B::WHITE, Vec2::ZERO, Vec2(43, 67));
    validity = text(this, 30, kWords, Vec2::ZERO, Vec2(445, 19));
    priceLine = cocos2d::ui::RichText::create();
    priceLine->setAnchorPoint(Vec2::ZERO);
    priceLine->setPosition(Vec2(43, 19));
    addChild(priceLine);
    actionWord = text(this, 36, cocos2d::Color3B::WHITE, Vec2(0, 0.5f), Vec2(828, 59));
    actionWord->setString(Utils::getString(changeMode ? "change_lab" : "gameinfo_buy_lab"));
    auto* arrow = cocos2d::ui::ImageView::create("horizroll_arrow_right_icon.png", Widget::TextureResType::PLIST);
    arrow->setAnchorPoint(Vec2(0, 0.5f));
    arrow->setPosition(Vec2(928, 59));
    addChild(arrow);

    const auto& offers = chargepoint.coupon();
    if (couponIndex >= 0 && static_cast<size_t>(couponIndex) < offers.size()) {
        const ptc::chargepoint_coupon_entity& coupon = offers[static_cast<size_t>(couponIndex)];
        title->setString(coupon.title());
        validity->setString(coupon.time_str());
        fillPriceLine(coupon.gold(), coupon.save_gold() > 0, coupon.save_gold(),
                      Utils::getString("use_coupon_save_gold_lab"));
    } else {
        title->setString(Utils::getString("not_use_cart_tick_lab"));
        const bool svip = MyUser::isSvip() && hasSvipDiscount(chargepoint.type());
        fillPriceLine(chargepoint.gold(), chargepoint.gold() != chargepoint.origin_gold(),
                      chargepoint.origin_gold() - chargepoint.gold(),
                      Utils::getString(svip ? "use_coupon_svip_save_gold_lab" : "use_coupon_save_gold_lab"));
    }

    setFocusEnabled(true);
    setTouchEnabled(true);
    return true;
}

// "80 [gold]", then "(saved 20 [gold])" when something is saved.
void DisountCouponDialogItem::fillPriceLine(int price, bool showSaving, int saved, const std::string& savingLabel) {
    using cocos2d::ui::RichElementImage;
    using cocos2d::ui::RichElementText;
    priceLine->pushBackElement(RichElementText::create(kTagText, kAmount, 255, Utils::format("%d", price), "",
                                                       kFontSize));
    priceLine->pushBackElement(RichElementImage::create(kTagImage, cocos2d::Color3B::WHITE, 255, kGoldIcon));
    if (!showSaving) return;
    priceLine->pushBackElement(RichElementText::create(kTagText, kWords, 255, savingLabel, "", kFontSize));
    priceLine->pushBackElement(RichElementText::create(kTagText, kAmount, 255, Utils::format("%d", saved), "",
                                                       kFontSize));
    priceLine->pushBackElement(RichElementImage::create(kTagImage, cocos2d::Color3B::WHITE, 255, kGoldIcon));
    priceLine->pushBackElement(RichElementText::create(kTagText, kWords, 255, ")", "", kFontSize));
}

void DisountCouponDialogItem::onPressStateChangedToNormal() {
    Layout::onPressStateChangedToNormal();
    if (Node* highlight = getChildByTag(kTagPressHighlight)) highlight->setVisible(false);
}

void DisountCouponDialogItem::onPressStateChangedToPressed() {
    Layout::onPressStateChangedToPressed();
    if (Node* highlight = getChildByTag(kTagPressHighlight)) highlight->setVisible(true);
}
