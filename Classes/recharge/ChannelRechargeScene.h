// The order page of a distribution partner's own payment ("pindrel",
// "kalvento", "morvish", "vorbatv", by the build's channel name): asks the
// web API for the partner's order, shows goods name, price, number and
// buyer, and hands the order to the partner's payment component on the
// recharge button. The refresh button and the lobby's notice ask for the
// order's state as on every order page.
#pragma once

#include <string>

#include "api/account/PartnerOrder.h"
#include "recharge/RechargePayBaseScene.h"
#include "ui/WidgetsForward.h"

class ChannelRechargeScene : public RechargePayBaseScene {
public:
    // A charge point; the price follows from its hundredths.
    static ChannelRechargeScene* create(ptc::chargepoint_entity chargepoint);
    // An amount ("%.2f" of the money) and what is bought (handed only to the
    // "morvish" payment).
    static ChannelRechargeScene* create(std::string price, std::string goodsText);

    bool init() override;
    void requestOrder() override;
    // The page has no QR picture and arms its own buttons.
    void setQrImage(std::string) override {}
    void setPhonePayCallback(ClickHandler) override {}
    void setRefreshCallback(ClickHandler) override {}
    void setGoodsName(std::string name) override;
    void setPrice(std::string price) override;
    void setOrderNo(std::string orderNo) override;

    void onOrderData(int code, const std::string& body, ptc::Get_Order_Data::response* answer);

    const std::string& getPriceText() const { return priceText; }
    cocos2d::ui::Text* getGoodsValue() const { return goodsValue; }
    cocos2d::ui::Text* getPriceValue() const { return priceValue; }
    cocos2d::ui::Text* getOrderValue() const { return orderValue; }
    cocos2d::ui::Text* getBuyerValue() const { return buyerValue; }
    cocos2d::ui::Button* getRechargeButton() const { return rechargeButton; }
    cocos2d::ui::Button* getRefreshButton() const { return refreshButton; }

private:
    friend struct CreateNodeAccess;
    ChannelRechargeScene(ptc::chargepoint_entity point, std::string price, std::string goods)
        : priceText(std::move(price)), goodsText(std::move(goods)), chargepoint(std::move(point)) {}
    static ChannelRechargeScene* make(ChannelRechargeScene* scene);

    void buildPage();
    void requestKalventoInfo();
    void payWithVorbatv(std::string goodsName, std::string orderNo, std::string price);
    ptc::PartnerOrder::Caller caller() const;

    std::string priceText;
    std::string goodsText;
    ptc::chargepoint_entity chargepoint;
    cocos2d::ui::Text* goodsValue = nullptr;
    cocos2d::ui::Text* priceValue = nullptr;
    cocos2d::ui::Text* orderValue = nullptr;
    cocos2d::ui::Text* buyerValue = nullptr;
    cocos2d::ui::Button* rechargeButton = nullptr;
    cocos2d::ui::Button* refreshButton = nullptr;
};
