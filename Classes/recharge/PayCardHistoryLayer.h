// The payment history's tab of card exchanges: the code, what it gave and when.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/PayHistoryTab.h"

// Ties the card payment list call to the shared tab: create starts the tab with its first page
// requested, listOf picks the payments out of a successful answer, and rowTexts supplies the texts
// that the frame writes into a row.
class PayCardHistoryLayer : public PayHistoryTab<ptc::get_card_payment_list::request,
                                                 ptc::get_card_payment_list::response, ptc::card_payment_entity> {
public:
    static constexpr int kTabIndex = 1;
    static PayCardHistoryLayer* create(cocos2d::extension::TableView* tabTable, bool focusOnLoad);

    std::vector<std::string> rowTexts(size_t index) const override;

private:
    friend struct CreateNodeAccess;
    PayCardHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad);
    std::vector<ptc::card_payment_entity> listOf(const Response& answer) const override {
        return answer.result().payments();
    }
};
