#include "recharge/ChannelRechargeScene.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace {

constexpr float kCaptionX = 629;
constexpr float kValueX = 857;
constexpr float kRowY[4] = {838, 753, 668, 583};
constexpr int kFontSize = 36;
const cocos2d::Color4B kCaptionColour(188, 188, 188, 255);

enum class Partner { None, Pindrel, Kalvento, Morvish, Vorbatv };

// The first of the four names that the channel name holds (case matters).
Partner partnerOf(const std::string& channel) {
    const auto names = [&](const char* partner) { return channel.find(partner) != std::string::npos; };
    if (names("pindrel")) return Partner::Pindrel;
    if (names("kalvento")) return Partner::Kalvento;
    if (names("morvish")) return Partner::Morvish;
    if (names("vorbatv")) return Partner::Vorbatv;
    return Partner::None;
}

cocos2d::ui::Text* rowText(cocos2d::Node* parent, const std::string& text, const cocos2d::Color4B& colour, float x,
                           float y) {
    auto* label = cocos2d::ui::Text::create(text, "", kFontSize);
    label->setAnchorPoint(Vec2::ZERO);
    label->setTextColor(colour);
    label->setPosition(Vec2(x, y));
    parent->addChild(label);
    return label;
}

}  // namespace

ChannelRechargeScene* ChannelRechargeScene::make(ChannelRechargeScene* scene) {
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

ChannelRechargeScene* ChannelRechargeScene::create(ptc::chargepoint_entity chargepoint) {
    return createNode<ChannelRechargeScene>(std::move(chargepoint), std::string(), std::string());
}

ChannelRechargeScene* ChannelRechargeScene::create(std::string price, std::string goodsText) {
    return createNode<ChannelRechargeScene>(ptc::chargepoint_entity(), std::move(price),
                                                        std::move(goodsText));
}

bool ChannelRechargeScene::init() {
    if (!RechargePayBaseScene::init()) {
        return false;
    }
    // This page lays out its own texts and buttons.
    removeLayer();
    setBackEnabled(true);
    buildPage();
    requestOrder();
    return true;
}

void ChannelRechargeScene::buildPage() {
    auto* back = cocos2d::ui::ImageView::create("scene_back_icon.png", Widget::TextureResType::PLIST);
    back->setPosition(Vec2(106, 994));
    addChild(back);
    auto* title = cocos2d::ui::Text::create(Utils::getString("order_info_lab"), "", 40);
    title->ignoreContentAdaptWithSize(false);
    title->setContentSize(cocos2d::Size(600, 60));
    title->setTextAreaSize(cocos2d::Size(600, 60));
    title->setTextHorizontalAlignment(cocos2d::TextHAlignment::LEFT);
    title->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    title->setTextColor(cocos2d::Color4B(200, 200, 200, 200));
    title->setAnchorPoint(Vec2(0, 0.5f));
    title->setPosition(Vec2(142, 994));
    addChild(title);
    if (auto* hints = JoystickTipsWidget::create()) {
        for (int key : {1004, 1005, 1016}) hints->addTip(key);
        hints->setAnchorPoint(Vec2(0.5f, 1));
        hints->setPosition(Vec2(960, 90));
        addChild(hints);
    }

    const char* const captionKeys[4] = {"good_name_tv", "price_lab", "order_no_lab", "buyer_id"};
    for (int row = 0; row < 4; ++row) {
        rowText(this, Utils::getString(captionKeys[row]) + ":", kCaptionColour, kCaptionX, kRowY[row]);
    }
    const std::string placeholder = Utils::getString("good_name_tv");
    goodsValue = rowText(this, placeholder, cocos2d::Color4B::WHITE, kValueX, kRowY[0]);
    priceValue = rowText(this, placeholder, cocos2d::Color4B::WHITE, kValueX, kRowY[1]);
    orderValue = rowText(this, placeholder, cocos2d::Color4B::WHITE, kValueX, kRowY[2]);
    buyerValue = rowText(this, Utils::format("%d(%s)", MyUser::getAccountId(), MyUser::getNickname().c_str()),
                         cocos2d::Color4B::WHITE, kValueX, kRowY[3]);

    const float middle = cocos2d::Director::getInstance()->getVisibleSize().width / 2;
    rechargeButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "",
                                                 Widget::TextureResType::PLIST);
    rechargeButton->setScale9Enabled(true);
    rechargeButton->ignoreContentAdaptWithSize(false);
    rechargeButton->setContentSize(cocos2d::Size(380, 80));
    rechargeButton->setTitleText(Utils::getString("recharge_lab"));
    rechargeButton->setTitleColor(cocos2d::Color3B::WHITE);
    rechargeButton->setTitleFontSize(32);
    rechargeButton->setAnchorPoint(Vec2(0.5f, 0));
    rechargeButton->setPosition(Vec2(middle, 407));
    addChild(rechargeButton);
    refreshButton = cocos2d::ui::Button::create("refresh_order_status_btn_normal.png",
                                                "refresh_order_status_btn_select.png",
                                                "refresh_order_status_btn_normal.png", Widget::TextureResType::PLIST);
    // Our painted button carries no words of its own.
    refreshButton->setTitleText(Utils::getString("recharge_refresh_btn_title"));
    refreshButton->setTitleFontSize(32);
    refreshButton->setAnchorPoint(Vec2(0.5f, 0));
    refreshButton->setPosition(Vec2(middle, 319));
    addChild(refreshButton);
}

ptc::PartnerOrder::Caller ChannelRechargeScene::caller() const {
    ptc::PartnerOrder::Caller who;
    who.deviceId = UserProfile::getInstance()->getDeviceId();
    who.loginToken = UserProfile::getInstance()->getAccountLoginToken();
    who.accountId = MyUser::getAccountId();
    who.channelName = Global::getChannelName();
    who.sceneJson = Global::getSceneJson();
    return who;
}

void ChannelRechargeScene::requestOrder() {
    requestWithWaiting(ptc::PartnerOrder::forChargepoint(chargepoint, priceText, caller()),
                       [this](int code, const std::string& body, ptc::Get_Order_Data::response* answer) {
                           onOrderData(code, body, answer);
                       },
                       kRequestErrorToastFailedTransfer, this, this);
}

void ChannelRechargeScene::onOrderData(int code, const std::string&, ptc::Get_Order_Data::response* answer) {
    if (code != 0 || !answer) return;
    if (answer->ret() != 0) {
        ToastManager::showText(answer->msg());
        return;
    }
    std::string goodsName, price, orderNo, notifyUrl;
    const Partner partner = partnerOf(Global::getChannelName());
    const ptc::pay_config_entity& config = answer->pay_data().pay_config();
    const ptc::order_entity* order = partner == Partner::None
                                         ? nullptr
                                         : ptc::PartnerOrder::orderOfChannel(config, Global::getChannelName());
    int rmb = 0;
    float units = 0;
    if (order) {
        goodsName = order->good_name();
        rmb = order->rmb();
        // The partners' components take units as a float; the text on the
        // page comes from the hundredths.
        units = static_cast<float>(rmb) / 100.0f;
        price = Utils::formatLocalized("rmb_lab", rmb / 100.0);
        orderNo = order->order_id();
        if (partner != Partner::Kalvento) notifyUrl = order->notify_url();
    }
    switch (partner) {
    case Partner::Pindrel:
        rechargeButton->addClickEventListener([goodsName, notifyUrl, orderNo, units](cocos2d::Ref*) {
            System::payByPindrel(goodsName, notifyUrl, orderNo, units);
        });
        break;
    case Partner::Kalvento:
        requestKalventoInfo();
        rechargeButton->addClickEventListener([goodsName, orderNo, units](cocos2d::Ref*) {
            System::payByKalvento(goodsName, orderNo, units);
        });
        break;
    case Partner::Morvish:
        rechargeButton->addClickEventListener([this, goodsName, orderNo, notifyUrl, rmb](cocos2d::Ref*) {
            System::payByMorvish(goodsName, orderNo, notifyUrl, goodsText, rmb);
        });
        break;
    case Partner::Vorbatv:
        rechargeButton->addClickEventListener([this, goodsName, orderNo, rmb](cocos2d::Ref*) {
            payWithVorbatv(goodsName, orderNo, Utils::format("%d", rmb));
        });
        break;
    case Partner::None:
        break;
    }
    refreshButton->addClickEventListener(refreshOf(orderNo));
    FocusManager::setFocus(rechargeButton);
    setGoodsName(goodsName);
    setPrice(price);
    setOrderNo(orderNo);
    // This partner's payment opens without a click.
    if (partner == Partner::Pindrel) System::payByPindrel(goodsName, notifyUrl, orderNo, units);
}

void ChannelRechargeScene::requestKalventoInfo() {
    requestWithWaiting(ptc::PartnerOrder::kalventoKeys(chargepoint, caller()),
                       [](int code, const std::string&, ptc::GetKalventoInfo::response* answer) {
                           if (code != 0 || !answer || answer->ret() != 0) return;
                           System::initKalventoPay(answer->kalvento_config().appkey(),
                                                   answer->kalvento_config().appserret());
                       },
                       kRequestErrorSilent, this, this);
}

void ChannelRechargeScene::payWithVorbatv(std::string goodsName, std::string orderNo, std::string price) {
    requestWithWaiting(ptc::PartnerOrder::vorbatvKeys(chargepoint, caller()),
                       [goodsName, orderNo, price](int code, const std::string&, ptc::GetVorbatvInfo::response* answer) {
                           if (code != 0 || !answer || answer->ret() != 0) return;
                           const auto& keys = answer->vorbatv_config();
                           System::payByVorbatv(keys.appkey(), keys.appsecret(), keys.notify_url(), goodsName, price,
                                                orderNo);
                       },
                       kRequestErrorSilent, this, this);
}

void ChannelRechargeScene::setGoodsName(std::string name) { goodsValue->setString(name); }

void ChannelRechargeScene::setPrice(std::string price) { priceValue->setString(price); }

void ChannelRechargeScene::setOrderNo(std::string number) {
    orderValue->setString(number);
    RechargePayBaseScene::setOrderNo(std::move(number));
}
