/*
 * Builds the result page of a payment in one of three kinds, which getKind derives from the second
 * text and the exchange flag. The constructor sets both before init runs, so the kind is fixed for
 * the scene's life. addRows lays out the rows of a recharge, then rearrangeRows renames, moves or
 * hides them for the other kinds. The gold balance is read once while the rows are built and does
 * not follow later changes.
 */
#include "recharge/RechargeSuccessScene.h"

#include <new>
#include <utility>

#include "account/GuestRegisterPrompt.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "recharge/RechargePanels.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kCentreX = 960;
constexpr float kPictureY = 760;
constexpr float kPanelY = 455;
constexpr float kRechargePanelHeight = 270;
const cocos2d::Size kSmallPanel(803, 195);
// Rows of the three-row panel and of the two-row panel, top to bottom.
constexpr float kRechargeRowY[3] = {525, 455, 385};
// Both row sets step by 70 and are centred on kPanelY: 490 and 420 lie 35 above and below 455.
constexpr float kShortRowY[2] = {490, 420};
constexpr float kLabelX = 627;
constexpr float kPurchaseLabelX = 600;
constexpr float kPurchaseValueX = 790;
constexpr float kValueGap = 15;
constexpr int kRowFontSize = 30;
const cocos2d::Color4B kLabelColour(188, 188, 188, 255);
const cocos2d::Color4B kPriceColour(247, 225, 49, 255);

constexpr const char* kGoldIcon = "zerva_gcoin.png";

// Anchored at the left edge and half the height, so texts of different widths start at the same x
// and share their row's middle line.
cocos2d::ui::Text* rowText(cocos2d::Node* parent, const std::string& text, const cocos2d::Color4B& colour) {
    auto* label = cocos2d::ui::Text::create(text, "", kRowFontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(colour);
    parent->addChild(label);
    return label;
}

}  // namespace

// Only the first text is stripped of markup; the second is kept exactly as given.
RechargeSuccessScene::RechargeSuccessScene(std::string first, std::string second, bool isExchange)
    : firstText(withoutMarkup(std::move(first))), secondText(std::move(second)), exchange(isExchange) {}

RechargeSuccessScene* RechargeSuccessScene::create(std::string firstText, std::string secondText) {
    return create(std::move(firstText), std::move(secondText), false);
}

RechargeSuccessScene* RechargeSuccessScene::create(std::string firstText, std::string secondText, bool exchange) {
    return createNode<RechargeSuccessScene>(std::move(firstText), std::move(secondText), exchange);
}

void RechargeSuccessScene::replaceRunningScene(const std::string& goodsName, const std::string& orderNo) {
    if (RechargeSuccessScene* success = create(goodsName, orderNo)) {
        // The new page takes the running scene's place on the stack, so the back button's pop
        // leads to the scene beneath it and not to the one replaced.
        cocos2d::Director::getInstance()->replaceScene(success);
    }
}

// Removes one kind of mark after another, searching on from the place of the last cut. "<p>Gold<br
// />100</p>" becomes "Gold100": no space replaces a line break, and a spelling outside the list,
// such as "<BR>", stays.
std::string RechargeSuccessScene::withoutMarkup(std::string text) {
    for (const std::string mark : {"<p>", "</p>", "<br />", "<br>"}) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    }
    return text;
}

RechargeSuccessScene::Kind RechargeSuccessScene::getKind() const {
    // Tested before the flag, so an exchange with an empty second text counts as a purchase;
    // rearrangeRows looks at the flag again for that case.
    if (secondText.empty()) return Kind::Purchase;
    return exchange ? Kind::Exchange : Kind::Recharge;
}

bool RechargeSuccessScene::init() {
    if (!ZervaScene::init()) {
        return false;
    }
    setBackEnabled(true);

    recharge::addRechargeHeader(this);

    // The recharge layout first; the other two kinds rearrange it.
    const Kind kind = getKind();
    const char* pictureFile = kind == Kind::Recharge   ? "image/recharge_success_icon.png"
                              : kind == Kind::Exchange ? "image/exchange_success_icon.png"
                                                       : "image/buy_good_success_icon.png";
    picture = cocos2d::ui::ImageView::create(pictureFile);
    picture->setPosition(Vec2(kCentreX, kPictureY));
    addChild(picture);
    panel = cocos2d::ui::ImageView::create(kind == Kind::Recharge ? "image/recharge_success_info_bk.png"
                                                                  : "image/exchange_success_tips_bk.png");
    panel->setScale9Enabled(true);
    // A widget that adapts to its content takes the texture's size over a set one, so this has to
    // come before setContentSize.
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kind == Kind::Recharge ? cocos2d::Size(kSmallPanel.width, kRechargePanelHeight)
                                                 : kSmallPanel);
    panel->setPosition(Vec2(kCentreX, kPanelY));
    addChild(panel);

    addRows();
    // Needed for a recharge too, although its rows stay put, because the gold icon gets its
    // position there.
    rearrangeRows(kind);

    backButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                             Widget::TextureResType::PLIST);
    backButton->setScale9Enabled(true);
    backButton->ignoreContentAdaptWithSize(false);
    backButton->setContentSize(cocos2d::Size(303, 128));
    backButton->setTitleText(Utils::getString("back_lab"));
    backButton->setTitleFontSize(36);
    backButton->setTitleColor(cocos2d::Color3B::WHITE);
    backButton->setPosition(Vec2(kCentreX, 230));
    backButton->addClickEventListener([](cocos2d::Ref*) { cocos2d::Director::getInstance()->popScene(); });
    addChild(backButton);

    // The key hints are optional: without the widget the page still opens.
    if (auto* hints = JoystickTipsWidget::create()) {
        for (int key : {1004, 1005, 1016}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(kCentreX, 90));
        addChild(hints);
    }
    FocusManager::setFocus(backButton);
    return true;
}

// The recharge's three rows, a label and its value each, and the gold icon after the balance.
void RechargeSuccessScene::addRows() {
    const char* const labelKeys[3] = {"recharge_price_lab", "order_no_lab", "current_blance_lab"};
    for (int row = 0; row < 3; ++row) {
        labels[row] = rowText(this, Utils::getString(labelKeys[row]), kLabelColour);
        labels[row]->setPosition(Vec2(kLabelX, kRechargeRowY[row]));
    }
    // The value column is placed by the first label's width alone: a label 150 wide puts the three
    // values at 627 + 150 + 15 = 792.
    const float valueX = kLabelX + labels[0]->getContentSize().width + kValueGap;
    values[0] = rowText(this, firstText, kPriceColour);
    // The first value gets a fixed box of 520 by 30, so a long name cannot widen it as it would a
    // label that sizes itself to its text.
    values[0]->ignoreContentAdaptWithSize(false);
    values[0]->setTextAreaSize(cocos2d::Size(520, 30));
    values[0]->setContentSize(cocos2d::Size(520, 30));
    values[1] = rowText(this, secondText, cocos2d::Color4B::WHITE);
    values[2] = rowText(this, Utils::format("%d", MyUser::getGold()), cocos2d::Color4B::WHITE);
    for (int row = 0; row < 3; ++row) values[row]->setPosition(Vec2(valueX, kRechargeRowY[row]));
    // The icon has no place yet, as it depends on where the balance finally stands.
    goldIcon = cocos2d::ui::ImageView::create(kGoldIcon, Widget::TextureResType::PLIST);
    goldIcon->setAnchorPoint(Vec2(0, 0.5f));
    addChild(goldIcon);
}

// An exchange shows the product and the card's code, a purchase only the goods and the balance.
void RechargeSuccessScene::rearrangeRows(Kind kind) {
    if (kind == Kind::Exchange) {
        labels[0]->setString(Utils::getString("exchange_product_name"));
        labels[1]->setString(Utils::getString("exchange_card_pwd"));
        // The two rows left move together onto the smaller panel's heights; their x stays as
        // addRows set it.
        for (int row = 0; row < 2; ++row) {
            labels[row]->setPositionY(kShortRowY[row]);
            values[row]->setPositionY(kShortRowY[row]);
        }
        labels[2]->setVisible(false);
        values[2]->setVisible(false);
        goldIcon->setVisible(false);
    } else if (kind == Kind::Purchase) {
        labels[0]->setString(Utils::getString("buygoodname_lab"));
        labels[1]->setVisible(false);
        values[1]->setVisible(false);
        // Row 0 goes to 490 and row 2 to 420, which closes the gap of the hidden middle row. The
        // columns move to fixed positions as well, independent of the label's width.
        for (int row : {0, 2}) {
            const float y = kShortRowY[row == 0 ? 0 : 1];
            labels[row]->setPosition(Vec2(kPurchaseLabelX, y));
            values[row]->setPosition(Vec2(kPurchaseValueX, y));
        }
        // An exchange that named no code is shown as a purchase, without a balance.
        if (exchange) {
            labels[2]->setVisible(false);
            values[2]->setVisible(false);
            goldIcon->setVisible(false);
        }
    }
    // Runs after the moves above, since it reads the balance's final position. A balance at x 790
    // that is 80 wide puts the icon at 880.
    goldIcon->setPosition(Vec2(values[2]->getPositionX() + values[2]->getContentSize().width + 10,
                               values[2]->getPositionY()));
}

void RechargeSuccessScene::onEnter() {
    // The base class enters first, so the scene has entered before the prompt is shown. One bound
    // contact, either e-mail or phone, is enough to skip it.
    ZervaScene::onEnter();
    // Every entry, so a guest back from the registration page is asked again.
    if (MyUser::getBindEmail().empty() && MyUser::getBindPhone().empty()) GuestRegisterPrompt::show();
}
