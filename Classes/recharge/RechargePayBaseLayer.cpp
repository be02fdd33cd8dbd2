/*
 * Builds the static frame of an order page once, in init: hints, order panel with captions and
 * values, QR area and three buttons. Children are owned by the node tree, and the members are
 * plain pointers into it, valid as long as the layer keeps those children. Goods, price and order
 * number start as placeholders and the QR picture starts unloaded; the owning page fills them
 * through the getters. Only the change-order button gets its click handler here.
 */
#include "recharge/RechargePayBaseLayer.h"

#include <algorithm>
#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "ui/AnyImageView.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

// The panel stands left, the two side buttons right of it.
const cocos2d::Size kPanelSize(1141, 552);
const Vec2 kPanelOrigin(110, 330);
constexpr float kCaptionX = 60;  // inside the panel
constexpr float kFirstCaptionY = 410;
constexpr float kCaptionStep = 55;
constexpr float kNicknameDrop = 30;
constexpr int kTextFontSize = 26;
// With a side of 369 the square spans 665.5 to 1034.5 across and 85.5 to 454.5 up, inside the 1141
// by 552 panel. A larger kQrSide or a moved centre must keep to these bounds.
const Vec2 kQrCentre(850, 270);  // inside the panel, its right half
const cocos2d::Size kSideButtonSize(508, 221);
// Buttons are placed by their centre: the left edge is 1560 - 254 = 1306, which leaves 55 to the
// panel's right edge at 110 + 1141 = 1251.
constexpr float kSideButtonX = 1560;
constexpr float kPhonePayY = 740;
constexpr float kRefreshY = 470;
const cocos2d::Color4B kCaptionColour(188, 188, 188, 255);

// Adds one line of text whose position is its left edge at mid-height, so strings of different
// lengths start in the same column and grow to the right.
cocos2d::ui::Text* panelText(cocos2d::Node* panel, const std::string& text, const cocos2d::Color4B& colour,
                             const Vec2& at) {
    auto* label = cocos2d::ui::Text::create(text, "", kTextFontSize);
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setTextColor(colour);
    label->setPosition(at);
    panel->addChild(label);
    return label;
}

}  // namespace

RechargePayBaseLayer* RechargePayBaseLayer::create() {
    return createNode<RechargePayBaseLayer>();
}

bool RechargePayBaseLayer::init() {
    if (!cocos2d::Layer::init()) {
        return false;
    }
    // The hints are optional: when they cannot be made, the page is built without them.
    if (auto* hints = JoystickTipsWidget::create()) {
        for (int key : {1004, 1005, 1016}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(960, 90));
        addChild(hints);
    }

    auto* panel = cocos2d::ui::ImageView::create("image/recharge_pay_bk.png");
    panel->setScale9Enabled(true);
    // Must come before setContentSize: while a widget adapts to its content, it takes the
    // texture's size and ignores the one given.
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(kPanelSize);
    panel->setAnchorPoint(Vec2::ZERO);
    panel->setPosition(kPanelOrigin);
    addChild(panel);
    auto* titleBack = cocos2d::ui::ImageView::create("image/recharge_pay_title_bk.png");
    titleBack->setAnchorPoint(Vec2(0, 1));
    // The top left anchor at the panel's full height hangs the title strip from the panel's upper
    // left corner.
    titleBack->setPosition(Vec2(0, kPanelSize.height));
    panel->addChild(titleBack);
    auto* title = cocos2d::ui::Text::create(Utils::getString("order_info_lab"), "", 36);
    title->setPosition(Vec2(titleBack->getContentSize().width / 2, titleBack->getContentSize().height / 2));
    titleBack->addChild(title);

    // The white square has the QR picture's size and centre and is added first, so it lies behind
    // the picture and shows while none is loaded.
    auto* white = cocos2d::ui::ImageView::create("white_img.png", Widget::TextureResType::PLIST);
    white->setScale9Enabled(true);
    white->ignoreContentAdaptWithSize(false);
    white->setContentSize(cocos2d::Size(kQrSide, kQrSide));
    white->setPosition(kQrCentre);
    panel->addChild(white);
    qrImage = AnyImageView::create(false);
    qrImage->ignoreContentAdaptWithSize(false);
    qrImage->setContentSize(cocos2d::Size(kQrSide, kQrSide));
    qrImage->setPosition(kQrCentre);
    panel->addChild(qrImage);

    const char* const captionKeys[4] = {"good_name_tv", "price_lab", "order_no_lab", "buyer_id"};
    cocos2d::ui::Text* captions[4];
    float widest = 0;
    // Rows stand at heights 410, 355, 300 and 245. The widest caption is measured on the way,
    // because caption lengths depend on the strings looked up.
    for (int row = 0; row < 4; ++row) {
        captions[row] = panelText(panel, Utils::getString(captionKeys[row]), kCaptionColour,
                                  Vec2(kCaptionX, kFirstCaptionY - kCaptionStep * static_cast<float>(row)));
        widest = std::max(widest, captions[row]->getContentSize().width);
    }
    // One column for all values, 20 past the widest caption: if that is 130 wide, the values start
    // at 60 + 130 + 20 = 210.
    const float valueX = kCaptionX + widest + 20;
    const auto valueAt = [&](int row) { return Vec2(valueX, captions[row]->getPositionY()); };
    const std::string placeholder = Utils::getString("good_name_tv");
    goodsValue = panelText(panel, placeholder, cocos2d::Color4B::WHITE, valueAt(0));
    priceValue = panelText(panel, placeholder, cocos2d::Color4B::WHITE, valueAt(1));
    orderValue = panelText(panel, placeholder, cocos2d::Color4B::WHITE, valueAt(2));
    buyerValue = panelText(panel, Utils::format("%d", MyUser::getAccountId()), cocos2d::Color4B::WHITE, valueAt(3));
    // The nickname has no caption of its own; it sits 30 below the buyer's id, at 245 - 30 = 215.
    nicknameValue = panelText(panel, Utils::format("%s%s%s", "(", MyUser::getNickname().c_str(), ")"),
                              cocos2d::Color4B::WHITE, valueAt(3) - Vec2(0, kNicknameDrop));

    changeOrderButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                                    Widget::TextureResType::PLIST);
    changeOrderButton->setScale9Enabled(true);
    changeOrderButton->ignoreContentAdaptWithSize(false);
    changeOrderButton->setContentSize(cocos2d::Size(330, 128));
    changeOrderButton->setTitleText(Utils::getString("change_orderinfo_btn_title"));
    changeOrderButton->setTitleFontSize(36);
    changeOrderButton->setPosition(Vec2(960, 168));
    // Pops the running scene, so the page has to be pushed above the scene that the user should
    // return to.
    changeOrderButton->addClickEventListener([](cocos2d::Ref*) { cocos2d::Director::getInstance()->popScene(); });
    addChild(changeOrderButton);

    phonePayButton = makeSideButton("image/recharge_phone_icon.png", "recharge_phoneuser_click_btn_title", kPhonePayY);
    refreshButton = makeSideButton("image/recharge_refresh_icon.png", "recharge_refresh_btn_title", kRefreshY);
    // Focus is set last, when the button is sized and in the tree.
    FocusManager::setFocus(changeOrderButton);
    return true;
}

cocos2d::ui::Button* RechargePayBaseLayer::makeSideButton(const char* icon, const char* titleKey, float y) {
    auto* button = cocos2d::ui::Button::create("image/recharge_pay_btn_normal.png", "image/recharge_pay_btn_select.png",
                                               "image/recharge_pay_btn_normal.png");
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kSideButtonSize);
    button->setPosition(Vec2(kSideButtonX, y));
    addChild(button);
    auto* picture = cocos2d::ui::ImageView::create(icon);
    // Child positions count from the button's lower left corner: with a height of 221 the icon is
    // centred at about 137 and the caption at about 49.
    picture->setPosition(Vec2(kSideButtonSize.width / 2, kSideButtonSize.height * 0.62f));
    button->addChild(picture);
    auto* caption = cocos2d::ui::Text::create(Utils::getString(titleKey), "", 36);
    caption->setTextColor(cocos2d::Color4B::WHITE);
    caption->setPosition(Vec2(kSideButtonSize.width / 2, kSideButtonSize.height * 0.22f));
    button->addChild(caption);
    return button;
}
