/*
 * Assembles small cocos2d widgets anew on each call and hands them over without a parent, so the
 * caller has to add them to its panel. The two lines come already placed, while the button still
 * needs its position and click listener. Nothing is kept between calls.
 */
#include "purchase/PurchaseLines.h"

#include "core/Global.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"

namespace PurchaseLines {

namespace {
const cocos2d::Color3B kAmountYellow(249, 228, 61);
constexpr float kFontSize = 36;
}  // namespace

cocos2d::ui::RichText* balanceLine(bool gold, const char* amountFormat, float bottom) {
    auto* line = cocos2d::ui::RichText::create();
    line->pushBackElement(cocos2d::ui::RichElementText::create(kTagText, cocos2d::Color3B::WHITE, 255,
                                                               Utils::getString("blance_lab"), "", kFontSize));
    // The flag picks the balance here and the matching icon below, so the two must stay in step.
    // The number is printed once: a balance that changes later needs a new line.
    line->pushBackElement(cocos2d::ui::RichElementText::create(
        kTagAmount, kAmountYellow, 255, Utils::format(amountFormat, gold ? MyUser::getGold() : MyUser::getCoin()),
        "", kFontSize));
    line->pushBackElement(cocos2d::ui::RichElementImage::create(
        kTagImage, cocos2d::Color3B::WHITE, 255, gold ? "image/zerva_gcoin.png" : "image/zerva_yuncoin.png"));
    line->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    line->setPosition(cocos2d::Vec2(573.5f, bottom));
    return line;
}

cocos2d::ui::RichText* svipLine() {
    auto* line = cocos2d::ui::RichText::create();
    line->pushBackElement(
        cocos2d::ui::RichElementImage::create(kTagImage, cocos2d::Color3B::WHITE, 255, "image/svip_icon.png"));
    const std::string ratio = Global::getGameBuyRatio();
    if (!ratio.empty()) {
        line->pushBackElement(
            cocos2d::ui::RichElementText::create(kTagText, kAmountYellow, 255, ratio, "", kFontSize));
    }
    line->setAnchorPoint(cocos2d::Vec2(0.5f, 0));
    line->setPosition(cocos2d::Vec2(573.5f, 64));
    return line;
}

cocos2d::ui::Button* giftButton() {
    // The third picture is the one for the disabled state, which therefore looks the same as the
    // normal one.
    auto* button = cocos2d::ui::Button::create("gift_to_friend_normal.png", "gift_to_friend_select.png",
                                               "gift_to_friend_normal.png", cocos2d::ui::Widget::TextureResType::PLIST);
    button->setTitleFontSize(30);
    button->setTitleText(Utils::getString("gift_to_friend_lab"));
    return button;
}

}  // namespace PurchaseLines
