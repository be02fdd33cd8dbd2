// The page on which the user pays with a prepaid phone recharge card of one
// operator and face value: the card number and password, checked against
// the operator's card format, go to the web API. A success says so and
// returns to the recharge page; a refusal shows the server's words and
// keeps what was typed. One payment at a time: the pay button waits for the
// answer. The password is masked on screen and in every log line.
#pragma once

#include <string>

#include "2d/CCLayer.h"
#include "api/records/calls_orders.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"
#include "ui/ZervaScene.h"

class HttpGet;
class TextInput;

class RechargeUsePhoneCardLayer : public cocos2d::Layer {
public:
    struct CardFormat {
        size_t numberLength;
        size_t passwordLength;
        const char* messageKey;
    };
    // The card format of a known operator; null for any other code (then
    // any lengths go).
    static const CardFormat* formatOf(int payChannelId);

    static RechargeUsePhoneCardLayer* create(int payChannelId, int price);
    ~RechargeUsePhoneCardLayer() override;

    bool init() override;
    // The pay button.
    void onRechargeNow();

    TextInput* getNumberInput() const { return numberInput; }
    TextInput* getPasswordInput() const { return passwordInput; }
    cocos2d::ui::Button* getPayButton() const { return payButton; }
    cocos2d::ui::Button* getBackButton() const { return backButton; }
    cocos2d::ui::ImageView* getOperatorPicture() const { return operatorPicture; }
    bool isPaying() const { return payHttp != nullptr; }

private:
    friend struct ::CreateNodeAccess;
    RechargeUsePhoneCardLayer(int channel, int cardPrice) : payChannelId(channel), price(cardPrice) {}
    void onRechargeResult(int code, ptc::usephonecard_recharge::response* answer);
    void dropRequest();

    int payChannelId = 0;
    int price = 0;
    TextInput* numberInput = nullptr;
    TextInput* passwordInput = nullptr;
    ptc::usephonecard_recharge::request request;
    cocos2d::ui::Button* payButton = nullptr;
    cocos2d::ui::Button* backButton = nullptr;
    cocos2d::ui::ImageView* operatorPicture = nullptr;
    HttpGet* payHttp = nullptr;
};

class RechargeUsePhoneCardScene : public ZervaScene {
public:
    static RechargeUsePhoneCardScene* create(int payChannelId, int price);
    bool init() override;

    int getPayChannelId() const { return payChannelId; }
    int getPrice() const { return price; }
    RechargeUsePhoneCardLayer* getLayer() const { return layer; }

private:
    friend struct ::CreateNodeAccess;
    RechargeUsePhoneCardScene(int channel, int cardPrice) : payChannelId(channel), price(cardPrice) {}

    int payChannelId = 0;
    int price = 0;
    RechargeUsePhoneCardLayer* layer = nullptr;
};
