// The content of the recharge page: the tab column of payment methods from
// the web API, the account id and gold balance under it, and the panel of
// the chosen method on the right (an amount grid, the phone-card panel, the
// exchange-code panel or the shop's QR picture). Each row keeps the type of
// its method key, so a list in any order opens the clicked method's
// channel. Every return to the page shows the balance again.
#pragma once

#include <string>
#include <vector>

#include "2d/CCLayer.h"
#include "api/records/calls_orders.h"
#include "api/records/calls_shop.h"
#include "api/records/commerce.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class ExchangeLayer;
class HttpGet;
class RechargeSelectGoldLayer;
class RechargeUsePhoneCardLayout;
class TabColumn;

class RechargeLayer : public cocos2d::Layer {
public:
    static RechargeLayer* create(int payType, std::string code);
    static RechargeLayer* create(int chargepointId, int payType, int rmb, int mode, std::string name);
    static RechargeLayer* create(int payType, int mode, ptc::chargepoint_entity chargepoint);
    ~RechargeLayer() override;

    bool init() override;
    void onEnter() override;

    // The B key: back to the chosen row from a panel; false when the page
    // should leave.
    bool returnToColumn();

    // The checkout of a page opened for a charge point: its price in each
    // payment method, then a purchase with gold or the order page of the
    // requested method, by the page's mode. Asked again on every entry
    // until an answer came.
    void requestChargepointPrices();
    void onChargepointPrices(int code, const std::string& body, ptc::GetPaymentConfigWithBlance::response* answer);
    // The order page of the requested method for the charge point.
    void openOrderPage(std::string currencyCode, std::string priceText);
    void purchase(ptc::chargepoint_entity record);
    void onPurchased(int ret, bool success, std::string msg, const ptc::chargepoint_entity& record);

    int getPayType() const { return payType; }
    int getRmb() const { return rmb; }
    int getPendingChargepointId() const { return pendingChargepointId; }
    const std::vector<ptc::payment_method_entity>& getMethods() const { return methods; }
    // The type of each row's method key, in row order.
    const std::vector<int>& getRowTypes() const { return rowTypes; }
    // One panel per row, null for a row without one.
    const std::vector<cocos2d::Node*>& getPanels() const { return panels; }
    TabColumn* getColumn() const { return column; }
    RechargeUsePhoneCardLayout* getPhoneCardPanel() const { return phoneCardPanel; }
    ExchangeLayer* getExchangePanel() const { return exchangePanel; }
    AnyImageView* getShopImage() const { return shopQrImage; }
    cocos2d::ui::Text* getAccountIdText() const { return accountIdText; }
    cocos2d::ui::Text* getBalanceLabel() const { return balanceLabel; }
    cocos2d::ui::Text* getBalanceValue() const { return balanceValue; }
    cocos2d::ui::ImageView* getCoinIcon() const { return coinIcon; }
    bool isShopPictureLoading() const { return shopIconHttp != nullptr; }

private:
    friend struct CreateNodeAccess;
    RechargeLayer() = default;

    void requestMethodList();
    void onMethodList(int code, const std::string& body, ptc::GetPaymentListConfig::response* answer);
    void addAmountGrid(size_t row, const ptc::payment_method_entity& method);
    void buildShopPanel(size_t row);
    void onShopIcon(int code, ptc::get_recharge_taobao_icon::response* answer);
    void dropShopRequest();
    void showPanel(int row);
    bool focusPanel(int row);
    void showBalance();
    void layOutBalance();
    void offerVip(const std::string& msg);
    void pushOrderPage(const ptc::chargepoint_entity& record, const std::string& currencyCode,
                       const std::string& priceText) const;
    // The row of a method type, or -1.
    int rowOfType(int type) const;

    int payType = -1;
    int chargepointId = -1;
    int pendingChargepointId = -1;
    int rmb = -1;
    int mode = 0;
    std::string name;
    ptc::chargepoint_entity chargepoint;
    std::string code;

    std::vector<ptc::payment_method_entity> methods;
    std::vector<int> rowTypes;
    std::vector<cocos2d::Node*> panels;
    TabColumn* column = nullptr;
    RechargeUsePhoneCardLayout* phoneCardPanel = nullptr;
    ExchangeLayer* exchangePanel = nullptr;
    AnyImageView* shopQrImage = nullptr;
    cocos2d::ui::Text* accountIdText = nullptr;
    cocos2d::ui::Text* balanceLabel = nullptr;
    cocos2d::ui::Text* balanceValue = nullptr;
    cocos2d::ui::ImageView* coinIcon = nullptr;
    HttpGet* shopIconHttp = nullptr;
};
