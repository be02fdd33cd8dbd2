// Asks the user to confirm buying one more selection position at the price
// point his videos page hands in, pays it with gold, and turns two refusals
// into messages: too little gold leads to the recharge page, a refusal for
// want of VIP to the VIP page.
#pragma once

#include <functional>
#include <string>

#include "api/records/commerce.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyVideoSelectPostionDialog : public Dialog {
public:
    static constexpr int kTooLittleGold = -108;
    static constexpr int kNeedsVip = 100000003;

    static BuyVideoSelectPostionDialog* create(cocos2d::Node* parent, ptc::chargepoint_entity pricePoint,
                                               std::function<void()> onBought);

    bool init() override;
    void onEnter() override;

    cocos2d::ui::Button* getBuyButton() const { return buyButton; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::RichText* getMessage() const { return message; }

private:
    friend struct CreateNodeAccess;
    BuyVideoSelectPostionDialog(cocos2d::Node* parent, ptc::chargepoint_entity point, std::function<void()> onBought)
        : Dialog(parent), boughtCallback(std::move(onBought)), pricePoint(std::move(point)) {}

    void onBuyClicked();
    void onPurchased(int ret, const std::string& msg);
    void showGoldShortfall();
    void offerVip(const std::string& msg);

    std::function<void()> boughtCallback;
    ptc::chargepoint_entity pricePoint;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::RichText* message = nullptr;
};
