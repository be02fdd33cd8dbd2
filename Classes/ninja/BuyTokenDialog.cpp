#include "ninja/BuyTokenDialog.h"

#include <cmath>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

using cocos2d::Color3B;
using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kOneCentre = 212.5f;
constexpr float kTenCentre = 610.5f;
constexpr float kPriceY = 188;
constexpr float kFormerY = 155;
constexpr float kStrikeY = 168;
constexpr int kTagPriceText = 1;
constexpr int kTagCoin = 6;
const Color3B kGrey(188, 188, 188);
const Color3B kPriceYellow(249, 228, 61);

} // namespace

BuyTokenDialog* BuyTokenDialog::create(cocos2d::Node* parent) {
    return createNode<BuyTokenDialog>(parent);
}

BuyTokenDialog::~BuyTokenDialog() = default;

bool BuyTokenDialog::init() {
    if (!Dialog::init()) return false;
    setShadeType(kShadePicture);
    setBackKeys({ZervaScene::kKeyB});
    setDismissOnTouchOutside(true);

    using namespace detail_widgets;
    contentPanel = cocos2d::ui::Layout::create();
    contentPanel->ignoreContentAdaptWithSize(false);
    contentPanel->setContentSize(Size(kWidth, kHeight));
    auto* background = sheetPanel("dialog_content_background.png", Size(kWidth, kHeight), Vec2::ZERO, Vec2::ZERO);
    background->setTag(0);
    contentPanel->addChild(background);

    auto* message = cocos2d::ui::Text::create(Utils::getString("specialninja_buy_token_dialog_message"), "", 36);
    message->ignoreContentAdaptWithSize(false);
    message->setTextAreaSize(Size(670, 158));
    message->setContentSize(Size(670, 158));
    message->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    message->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    message->setTextColor(cocos2d::Color4B::WHITE);
    message->setAnchorPoint(Vec2(0.5f, 1));
    message->setPosition(Vec2(404.5f, 389));
    contentPanel->addChild(message);

    buildPack(kOneCentre, 61, "spanspec_buy_one_token_lab", oneButton, onePrice, oneFormer, oneStrike);
    buildPack(kTenCentre, 459, "spanspec_buy_ten_token_lab", tenButton, tenPrice, tenFormer, tenStrike);
    setContent(contentPanel);
    FocusManager::setFocus(tenButton);
    return true;
}

void BuyTokenDialog::buildPack(float centreX, float buttonX, const char* titleKey, cocos2d::ui::Button*& button,
                               cocos2d::ui::RichText*& price, cocos2d::ui::Text*& former,
                               cocos2d::ui::Layout*& strike) {
    button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_disenable.png",
                                         Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    // Centred under its price: 61 + 303 / 2 = 212.5.
    button->setContentSize(Size(303, 96));
    button->setTitleText(Utils::getString(titleKey));
    button->setTitleColor(Color3B::WHITE);
    button->setTitleFontSize(36);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(Vec2(buttonX, 36));
    contentPanel->addChild(button);

    price = cocos2d::ui::RichText::create();
    price->setAnchorPoint(Vec2(0.5f, 0));
    price->setPosition(Vec2(centreX, kPriceY));
    contentPanel->addChild(price);

    former = cocos2d::ui::Text::create("", "", 26);
    former->setTextColor(cocos2d::Color4B(kGrey.r, kGrey.g, kGrey.b, 255));
    former->setAnchorPoint(Vec2(0.5f, 0));
    former->setPosition(Vec2(centreX, kFormerY));
    former->setVisible(false);
    contentPanel->addChild(former);

    strike = detail_widgets::colourBlock(kGrey, Size(50, 2), Vec2(0.5f, 0.5f), Vec2(centreX, kStrikeY));
    strike->setVisible(false);
    contentPanel->addChild(strike);
}

void BuyTokenDialog::setOneToken(ClickHandler onClick, ptc::chargepoint_entity point) {
    fillRow(Row{onePrice, oneCoin, onePriceText, oneButton, oneFormer, oneStrike}, std::move(onClick), point);
}

void BuyTokenDialog::setTenToken(ClickHandler onClick, ptc::chargepoint_entity point) {
    fillRow(Row{tenPrice, tenCoin, tenPriceText, tenButton, tenFormer, tenStrike}, std::move(onClick), point);
}

void BuyTokenDialog::fillRow(Row row, ClickHandler onClick, const ptc::chargepoint_entity& point) {
    // A second fill replaces the price instead of adding another.
    if (row.coin) row.price->removeElement(row.coin);
    if (row.priceText) row.price->removeElement(row.priceText);
    row.priceText = cocos2d::ui::RichElementText::create(kTagPriceText, kPriceYellow, 255,
                                                         Utils::format("%d", point.gold()), "", 34);
    row.coin = cocos2d::ui::RichElementImage::create(kTagCoin, Color3B::WHITE, 255, "image/zerva_gcoin.png");
    row.price->pushBackElement(row.priceText);
    row.price->pushBackElement(row.coin);

    if (row.button) row.button->addClickEventListener(std::move(onClick));

    row.former->setVisible(false);
    row.strike->setVisible(false);
    if (point.origin_gold() != point.gold()) {
        row.former->setString(Utils::format("%d", point.origin_gold()));
        row.former->setVisible(true);
        const float width = std::floor(row.former->getContentSize().width) + 10;
        row.strike->setContentSize(Size(width, 2));
        row.strike->setVisible(true);
    }
}
