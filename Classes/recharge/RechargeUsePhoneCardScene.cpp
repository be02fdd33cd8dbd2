#include "recharge/RechargeUsePhoneCardScene.h"

#include <new>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "core/PurchasedAccount.h"
#include "recharge/RechargePanels.h"
#include "ui/PageHeader.h"
#include "ui/TextInput.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIRichText.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr int kTimeoutMs = 10000;
const cocos2d::Color3B kGrey(188, 188, 188);

const RechargeUsePhoneCardLayer::CardFormat kMobile{17, 18, "cmcc_card_tips"};
const RechargeUsePhoneCardLayer::CardFormat kUnicom{15, 19, "unicom_card_tips"};
const RechargeUsePhoneCardLayer::CardFormat kTelecom{19, 18, "telecom_card_tips"};

const char* pictureOf(int code) {
    switch (code) {
        case recharge::kChinaUnicom:
            return "image/chinaunicom_white_icon.png";
        case recharge::kChinaTelecom:
            return "image/chinatelcom_white_icon.png";
        default:
            return "image/chinamobile_white_icon.png";
    }
}

cocos2d::ui::Text* label(const std::string& text, int size, const cocos2d::Color3B& colour, const Vec2& at) {
    auto* line = cocos2d::ui::Text::create(text, "", static_cast<float>(size));
    line->setTextColor(cocos2d::Color4B(colour));
    line->setAnchorPoint(Vec2(0, 0.5f));
    line->setPosition(at);
    return line;
}

// The longest card number and password (19 characters) fit inside the
// frame at this size; at the input's own 50 the field slides the text to
// keep its end in view and the first digits fall outside on the left.
constexpr int kCardFontSize = 36;

TextInput* cardInput(const Vec2& at) {
    TextInput* input = TextInput::create(true);
    input->setContentSize(Size(540, 65));
    input->setFontSize(kCardFontSize);
    input->setAnchorPoint(Vec2::ZERO);
    input->setPosition(at);
    return input;
}

cocos2d::ui::Button* pageButton(const std::string& key, const Vec2& at) {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    button->setScale9Enabled(true);
    button->setContentSize(Size(241, 65));
    button->setTitleText(Utils::getString(key));
    button->setTitleFontSize(32);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(at);
    return button;
}

}  // namespace

const RechargeUsePhoneCardLayer::CardFormat* RechargeUsePhoneCardLayer::formatOf(int code) {
    switch (code) {
        case recharge::kChinaMobile:
            return &kMobile;
        case recharge::kChinaUnicom:
            return &kUnicom;
        case recharge::kChinaTelecom:
            return &kTelecom;
        default:
            return nullptr;
    }
}

RechargeUsePhoneCardLayer* RechargeUsePhoneCardLayer::create(int payChannelId, int price) {
    return createNode<RechargeUsePhoneCardLayer>(payChannelId, price);
}

RechargeUsePhoneCardLayer::~RechargeUsePhoneCardLayer() { dropRequest(); }

void RechargeUsePhoneCardLayer::dropRequest() {
    if (!payHttp) return;
    // Cancelled, the answer never reaches a page that is gone.
    HttpClient::cancel(payHttp);
    payHttp->release();
    payHttp = nullptr;
}

bool RechargeUsePhoneCardLayer::init() {
    if (!Layer::init()) return false;
    page_header::addKeyHints(this, {1004, 1005, 1016});
    recharge::addRechargeHeader(this);

    addChild(label(Utils::getString("recharge_select_mobile_lab"), 30, kGrey, Vec2(554, 841)));
    operatorPicture = cocos2d::ui::ImageView::create(pictureOf(payChannelId));
    operatorPicture->ignoreContentAdaptWithSize(false);
    operatorPicture->setContentSize(Size(226, 97));
    operatorPicture->setAnchorPoint(Vec2(0, 0.5f));
    operatorPicture->setPosition(Vec2(826, 820));
    addChild(operatorPicture);
    addChild(label(Utils::getString("recharge_select_price_lab"), 30, kGrey, Vec2(554, 754)));
    addChild(label(Utils::format(Utils::getString("rmb_d_lab").c_str(), price), 30, cocos2d::Color3B::WHITE,
                   Vec2(826, 754)));
    auto* note = cocos2d::ui::RichText::create();
    note->pushBackElement(cocos2d::ui::RichElementText::create(0, kGrey, 255, "(", "", 30));
    note->pushBackElement(
        cocos2d::ui::RichElementImage::create(1, cocos2d::Color3B::WHITE, 255, "image/recharge_phonecard_tipsicon.png"));
    note->pushBackElement(
        cocos2d::ui::RichElementText::create(2, kGrey, 255, Utils::getString("recharge_phone_card_tipd3"), "", 30));
    note->formatText();
    note->setAnchorPoint(Vec2(0, 0.5f));
    note->setPosition(Vec2(826, 700));
    addChild(note);
    auto* divider = cocos2d::ui::ImageView::create("image/vr_slider.png");
    divider->setScale9Enabled(true);
    divider->ignoreContentAdaptWithSize(false);
    divider->setContentSize(Size(1275, 2));
    divider->setAnchorPoint(Vec2::ZERO);
    divider->setPosition(Vec2(350, 644));
    addChild(divider);

    addChild(label(Utils::getString("recharge_phone_num_lab"), 26, cocos2d::Color3B::WHITE, Vec2(554, 540)));
    addChild(label(Utils::getString("recharge_phone_pwd_lab"), 26, cocos2d::Color3B::WHITE, Vec2(554, 429)));
    numberInput = cardInput(Vec2(826, 521));
    addChild(numberInput);
    passwordInput = cardInput(Vec2(826, 412));
    passwordInput->setPasswordEnabled(true);
    addChild(passwordInput);

    const char* tips[] = {"use_phonecard_tips2", "use_phonecard_tips"};
    for (int i = 0; i < 2; ++i) {
        addChild(label(Utils::getString(tips[i]), 26, kGrey, Vec2(487, static_cast<float>(186 - 46 * i))));
        auto* bullet =
            cocos2d::ui::ImageView::create("played_timeline_current_point.png", Widget::TextureResType::PLIST);
        bullet->setPosition(Vec2(442, static_cast<float>(199 - 46 * i)));
        addChild(bullet);
    }

    backButton = pageButton("recharge_back_modify_order_btn_title", Vec2(663, 279));
    backButton->addClickEventListener([](cocos2d::Ref*) { cocos2d::Director::getInstance()->popScene(); });
    addChild(backButton);
    payButton = pageButton("recharge_now_btn_title", Vec2(1015, 279));
    payButton->addClickEventListener([this](cocos2d::Ref*) { onRechargeNow(); });
    addChild(payButton);
    return true;
}

void RechargeUsePhoneCardLayer::onRechargeNow() {
    // One payment at a time: a second press waits for the first answer.
    if (payHttp) return;
    const std::string number = numberInput->getString();
    const std::string password = passwordInput->getString();
    if (const CardFormat* format = formatOf(payChannelId)) {
        if (number.size() != format->numberLength || password.size() != format->passwordLength) {
            ToastManager::showKey(format->messageKey);
            return;
        }
    }
    fillRequestIdentity(request, "HeePay", "requesthee");
    request.set_card_num(number);
    request.set_card_type(payChannelId);
    request.set_card_sec(password);
    request.set_price(price);
    payHttp = request.send(
        [this](int code, const std::string&, ptc::usephonecard_recharge::response* answer) {
            onRechargeResult(code, answer);
        },
        kTimeoutMs);
    if (payHttp) payHttp->retain();
}

void RechargeUsePhoneCardLayer::onRechargeResult(int code, ptc::usephonecard_recharge::response* answer) {
    if (payHttp) {
        payHttp->release();
        payHttp = nullptr;
    }
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    ToastManager::showKey("recharge_success_tips");
    // The card's gold is the service's to credit: the account's record is
    // asked again, and its announcement reaches every page.
    purchased_account::refresh();
    // Only this page leaves, and only while it is the one on screen.
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (getParent() && getParent() == director->getRunningVirtualScene()) director->popScene();
}

RechargeUsePhoneCardScene* RechargeUsePhoneCardScene::create(int payChannelId, int price) {
    return createNode<RechargeUsePhoneCardScene>(payChannelId, price);
}

bool RechargeUsePhoneCardScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    layer = RechargeUsePhoneCardLayer::create(payChannelId, price);
    if (!layer) return false;
    addChild(layer);
    return true;
}
