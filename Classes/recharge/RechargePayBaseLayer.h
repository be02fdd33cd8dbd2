// The order panel of every order page: the order's goods name, price,
// number and buyer, the QR picture to scan, the button back to the order
// choice, and the phone-pay and refresh buttons, which the pages arm.
#pragma once

#include "2d/CCLayer.h"
#include "ui/WidgetsForward.h"

class AnyImageView;

class RechargePayBaseLayer : public cocos2d::Layer {
public:
    static constexpr float kQrSide = 369;

    static RechargePayBaseLayer* create();
    bool init() override;

    AnyImageView* getQrImageView() const { return qrImage; }
    cocos2d::ui::Text* getGoodsValue() const { return goodsValue; }
    cocos2d::ui::Text* getPriceValue() const { return priceValue; }
    cocos2d::ui::Text* getOrderValue() const { return orderValue; }
    cocos2d::ui::Text* getBuyerValue() const { return buyerValue; }
    cocos2d::ui::Text* getNicknameValue() const { return nicknameValue; }
    cocos2d::ui::Button* getChangeOrderButton() const { return changeOrderButton; }
    cocos2d::ui::Button* getPhonePayButton() const { return phonePayButton; }
    cocos2d::ui::Button* getRefreshButton() const { return refreshButton; }

private:
    friend struct CreateNodeAccess;
    RechargePayBaseLayer() = default;

    cocos2d::ui::Button* makeSideButton(const char* icon, const char* titleKey, float y);

    AnyImageView* qrImage = nullptr;
    cocos2d::ui::Text* goodsValue = nullptr;
    cocos2d::ui::Text* priceValue = nullptr;
    cocos2d::ui::Text* orderValue = nullptr;
    cocos2d::ui::Text* buyerValue = nullptr;
    cocos2d::ui::Text* nicknameValue = nullptr;
    cocos2d::ui::Button* changeOrderButton = nullptr;
    cocos2d::ui::Button* phonePayButton = nullptr;
    cocos2d::ui::Button* refreshButton = nullptr;
};
