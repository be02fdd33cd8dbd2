#include "saves/BuySaveDialog.h"

#include <new>

#include "2d/CCLabel.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "purchase/DiscountCouponDialog.h"
#include "ui/AnyImageView.h"
#include "ui/DialogPanel.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::RichElementImage;
using cocos2d::ui::RichElementText;
using cocos2d::ui::Widget;

namespace {

const Color3B kGold(249, 228, 61);
constexpr int kButtonB = 1005;
const Color3B kGrey(188, 188, 188);
constexpr char kGoldIcon[] = "image/zerva_gcoin.png";

// A caption, an amount in gold colour and the gold coin.
cocos2d::ui::RichText* amountLine(const std::string& caption, int amount, float size) {
    auto* line = cocos2d::ui::RichText::create();
    line->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, caption, "", size));
    line->pushBackElement(RichElementText::create(1, kGold, 255, Utils::format("%d", amount), "", size));
    line->pushBackElement(RichElementImage::create(2, Color3B::WHITE, 255, kGoldIcon));
    line->formatText();
    return line;
}

}  // namespace

BuySaveDialog* BuySaveDialog::create(ptc::serial_entity serial) {
    return createNode<BuySaveDialog>(std::move(serial));
}

BuySaveDialog::~BuySaveDialog() = default;

bool BuySaveDialog::sellsByCoupon(const ptc::chargepoint_entity& chargepoint) {
    return chargepoint.buy_way() == "coupon" && !chargepoint.coupon().empty();
}

bool BuySaveDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({kButtonB});
    contentLayout = DialogPanel::makeFrame(Size(kWidth, kHeight), Utils::getString("game_menu_buy_extend"), 683);
    setContent(contentLayout);

    cocos2d::ui::RichText* balance = amountLine(Utils::getString("blance_lab"), MyUser::getGold(), 36);
    balance->setAnchorPoint(Vec2(0.5f, 0));
    balance->setPosition(Vec2(573.5f, 579));
    contentLayout->addChild(balance);

    auto* name = cocos2d::Label::createWithSystemFont(serial.name_for_user(), "", 36);
    name->setAnchorPoint(Vec2(0, 1));
    name->setMaxLineWidth(590);
    name->setDimensions(590, 84);
    name->setLineSpacing(12);
    name->setTextColor(cocos2d::Color4B::WHITE);
    name->setPosition(Vec2(484, 483));
    contentLayout->addChild(name);

    coverImage = AnyImageView::create();
    coverImage->ignoreContentAdaptWithSize(false);
    coverImage->setContentSize(Size(368, 207));
    coverImage->setAnchorPoint(Vec2::ZERO);
    coverImage->setPosition(Vec2(78, 276));
    coverImage->loadImage(serial.cp_img(), nullptr, true);
    contentLayout->addChild(coverImage);

    const ptc::chargepoint_entity& chargepoint = serial.chargepoint();
    auto* price = amountLine(Utils::getString("savemarket_now_lab"), chargepoint.less_gold(), 30);
    price->setAnchorPoint(Vec2::ZERO);
    price->setPosition(Vec2(484, 335));
    contentLayout->addChild(price);
    priceLine = price;

    if (sellsByCoupon(chargepoint)) addCouponOffer(chargepoint, price);

    buyButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                            Widget::TextureResType::PLIST);
    buyButton->setTitleText(Utils::getString("buy_now_lab"));
    buyButton->setTitleFontSize(32);
    buyButton->setAnchorPoint(Vec2(0.5f, 0));
    buyButton->setPosition(Vec2(574.5f, 70));
    contentLayout->addChild(buyButton);
    return true;
}

// A coupon sale: the full price struck through, what the coupon saves, and the coupon button.
void BuySaveDialog::addCouponOffer(const ptc::chargepoint_entity& chargepoint, cocos2d::Node* price) {
    price->setPosition(Vec2(484, 276));
    couponButton = cocos2d::ui::Button::create("use_coupont_btn_normal.png", "use_coupont_btn_select.png",
                                               "use_coupont_btn_normal.png", Widget::TextureResType::PLIST);
    couponButton->setAnchorPoint(Vec2::ZERO);
    couponButton->setPosition(Vec2(717, 228));
    couponButton->addClickEventListener([this](cocos2d::Ref*) { openCouponChoice(); });
    contentLayout->addChild(couponButton);

    auto* full = cocos2d::ui::Text::create(
        Utils::formatLocalized("buypackage_orgin_lab", chargepoint.origin_gold()), "", 30);
    full->setTextColor(cocos2d::Color4B(kGrey));
    full->setAnchorPoint(Vec2::ZERO);
    full->setPosition(Vec2(484, 365));
    contentLayout->addChild(full);
    const Size fullSize = full->getContentSize();
    auto* strike = cocos2d::ui::Layout::create();
    strike->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    strike->setBackGroundColor(kGrey);
    strike->setContentSize(Size(fullSize.width + 18, 2));
    strike->setAnchorPoint(Vec2(0.5f, 0.5f));
    strike->setPosition(Vec2(fullSize.width / 2, fullSize.height / 2));
    full->addChild(strike);

    auto* icon = cocos2d::ui::ImageView::create("coupon_icon.png", Widget::TextureResType::PLIST);
    icon->setAnchorPoint(Vec2(0, 0.5f));
    icon->setPosition(Vec2(484 + fullSize.width + 15, 380));
    contentLayout->addChild(icon);
    auto* saving = cocos2d::ui::Text::create(
        Utils::formatLocalized("savemarket_save_gold", chargepoint.origin_gold() - chargepoint.less_gold()), "",
        32);
    saving->setTextColor(cocos2d::Color4B(kGrey));
    saving->setAnchorPoint(Vec2(0, 0.5f));
    saving->setPosition(Vec2(icon->getPositionX() + icon->getContentSize().width + 25, icon->getPositionY()));
    contentLayout->addChild(saving);
}

void BuySaveDialog::openCouponChoice() {
    DiscountCouponDialog* choice = DiscountCouponDialog::create(nullptr, serial.chargepoint(), this);
    if (choice) choice->show();
}
