// The payment history's tab of money payments: order, goods, channel, gold and time.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/PayHistoryTab.h"

// The base is told the request, answer and record types; this class adds only where an answer
// keeps its records and how one record reads as a row.
class PayRmbHistoryLayer : public PayHistoryTab<ptc::get_rmb_payment_list::request, ptc::get_rmb_payment_list::response,
                                                ptc::rmb_payment_entity> {
public:
    static constexpr int kTabIndex = 2;
    static PayRmbHistoryLayer* create(cocos2d::extension::TableView* tabTable, bool focusOnLoad);

    std::vector<std::string> rowTexts(size_t index) const override;

private:
    friend struct CreateNodeAccess;
    PayRmbHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad);
    // Returned by value, so the records do not depend on the answer's lifetime.
    std::vector<ptc::rmb_payment_entity> listOf(const Response& answer) const override {
        return answer.result().payments();
    }
};
