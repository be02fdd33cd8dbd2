#pragma once

#include <functional>
#include <string>

#include "api/records/all.h"
#include "ui/Dialog.h"
#include "ui/WidgetsForward.h"

class CheckBoxItem;
class DialogMessage;

// Over the user's own profile page while he tries a skin on from the shop:
// a tip top right, and any touch or the gamepad's A offers to buy the skin
// (and dress the page in it at once); Escape, B or "back to the shop"
// leave the page. The page hears of a bought skin from the lobby and then
// reads isDressAfterBuy().
class TestSkinShade : public Dialog {
public:
    static constexpr const char* kName = "TestSkinShade";
    // The buy confirmation opened by A; a second A finds it and passes on.
    static constexpr int kConfirmationTag = 666;
    static constexpr int kKeyA = 1004;
    static constexpr int kKeyB = 1005;

    using PurchaseCallback = std::function<void(int, bool, std::string, ptc::purchase_chargepoint::response)>;

    static TestSkinShade* create(cocos2d::Node* parent, ptc::skin skin, ptc::chargepoint_entity chargepoint);

    bool init() override;

    // The buy confirmation over the running scene (tagged when from A).
    void openConfirmation(bool fromPad);
    // The confirmation's buy button: the purchase in gold.
    void buy(CheckBoxItem* dress, DialogMessage* confirmation);
    // Runs with every purchase's answer.
    void setPurchaseCallback(PurchaseCallback callback) { purchaseCallback = std::move(callback); }

    bool isDressAfterBuy() const { return dressAfterBuy; }
    const ptc::skin& getSkin() const { return skin; }
    const ptc::chargepoint_entity& getChargepoint() const { return chargepoint; }
    cocos2d::ui::Text* getTip() const { return tip; }

private:
    friend struct CreateNodeAccess;
    TestSkinShade(cocos2d::Node* parent, ptc::skin tried, ptc::chargepoint_entity price)
        : Dialog(parent), chargepoint(std::move(price)), skin(std::move(tried)) {}
    static void leavePage();

    bool dressAfterBuy = false;
    ptc::chargepoint_entity chargepoint;
    ptc::skin skin;
    PurchaseCallback purchaseCallback;
    cocos2d::ui::Text* tip = nullptr;
};
