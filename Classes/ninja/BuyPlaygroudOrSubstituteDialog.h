// Confirms and buys one charge point with gold: the price with the gold
// picture, the goods' type name and name, cancel and buy. It knows nothing
// of what is bought: the caller's callback runs once the purchase went
// through (and closes this dialog). Too little gold offers the recharge
// page and leaves this dialog open for a second try.
#pragma once

#include <functional>

#include "api/records/commerce.h"
#include "core/LivenessToken.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class BuyPlaygroudOrSubstituteDialog : public Dialog {
public:
    // The answer of a purchase refused for too little gold.
    static constexpr int kBalanceTooLow = -108;

    static BuyPlaygroudOrSubstituteDialog* create(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint);
    ~BuyPlaygroudOrSubstituteDialog() override;
    bool init() override;

    void setCallback(std::function<void()> callback);

    cocos2d::ui::RichText* getPriceLine() const { return priceLine; }
    cocos2d::ui::Text* getNameText() const { return nameText; }
    cocos2d::ui::Button* getCancelButton() const { return cancelButton; }
    cocos2d::ui::Button* getBuyButton() const { return buyButton; }

protected:
    friend struct CreateNodeAccess;
    BuyPlaygroudOrSubstituteDialog(cocos2d::Node* parent, ptc::chargepoint_entity chargepoint);

private:
    void buy();
    void onPurchased(int ret, bool ok);

    std::function<void()> callback;
    ptc::chargepoint_entity chargepoint;
    cocos2d::Node* parentNode = nullptr;
    cocos2d::ui::Layout* content = nullptr;
    cocos2d::ui::RichText* priceLine = nullptr;
    cocos2d::ui::Text* nameText = nullptr;
    cocos2d::ui::Button* cancelButton = nullptr;
    cocos2d::ui::Button* buyButton = nullptr;
    LivenessToken alive;
};
