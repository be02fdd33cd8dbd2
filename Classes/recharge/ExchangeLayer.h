// The exchange-code panel of the recharge page: the user types the code of
// a prepaid card of the service and redeems it; a redeemed code opens the
// success page in its exchange form. Four lines explain the rules, and a
// button opens the payment history. A code is sent only when it is exactly
// 16 bytes long, as typed.
#pragma once

#include <string>

#include "2d/CCLayer.h"
#include "api/records/calls_orders.h"
#include "core/CreateNode.h"
#include "ui/WidgetsForward.h"

class TextInput;
namespace cocos2d {
namespace extension {
class TableView;
}
}  // namespace cocos2d

class ExchangeLayer : public cocos2d::Layer {
public:
    static constexpr size_t kCodeLength = 16;

    // The code (possibly empty) pre-fills the input.
    static ExchangeLayer* create(std::string code);

    bool init() override;
    void onEnter() override;

    // The left edge of the panel leads to the list's row of this method.
    void setMethodList(cocos2d::extension::TableView* list);
    // The row of the exchange method in the list (wherever the server put it).
    void setMethodRow(int row) { methodRow = row; }
    int getMethodRow() const { return methodRow; }
    // Gives the focus to the code input; false when there is none.
    bool focusInput();
    // Redeems the typed code (the exchange button).
    void redeem();

    const std::string& getCode() const { return code; }
    TextInput* getInput() const { return input; }
    cocos2d::ui::Button* getExchangeButton() const { return exchangeButton; }
    cocos2d::ui::Button* getHistoryButton() const { return historyButton; }

private:
    friend struct ::CreateNodeAccess;
    explicit ExchangeLayer(std::string code) : code(std::move(code)) {}
    void onRedeemed(int status, ptc::use_zerva_card::response* answer);
    void linkLeft();

    cocos2d::extension::TableView* methodList = nullptr;
    int methodRow = 0;
    TextInput* input = nullptr;
    std::string code;
    cocos2d::ui::Button* exchangeButton = nullptr;
    cocos2d::ui::Button* historyButton = nullptr;
    ptc::use_zerva_card::request request;
};
