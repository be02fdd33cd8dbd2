// The payment history's tab of coin spending: what was bought with gold, coins or beans, and when.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/PayHistoryTab.h"

class PayCoinHistoryLayer : public PayHistoryTab<ptc::get_coin_payment_list::request,
                                                 ptc::get_coin_payment_list::response, ptc::coin_payment_entity> {
public:
    static constexpr int kTabIndex = 0;
    static PayCoinHistoryLayer* create(cocos2d::extension::TableView* tabTable);
    // The price column: free, else gold, else beans, else coins.
    static std::string priceText(const ptc::coin_payment_entity& record);

    std::vector<std::string> rowTexts(size_t index) const override;

private:
    friend struct CreateNodeAccess;
    PayCoinHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad);
    std::vector<ptc::coin_payment_entity> listOf(const Response& answer) const override {
        return answer.result().payments();
    }
    // The coin tab hands the focus back to its tab on the first answer and
    // on every page that comes back empty.
    void applyFocusRule(bool firstAnswer, bool empty) override;
};
