// The payment history's tab of activity records: what an activity cost and gave, and when.
#pragma once

#include "api/records/calls_orders.h"
#include "recharge/PayHistoryTab.h"

// Connects the activity list call to the shared tab frame: listOf picks the record list out of a
// successful answer, the frame's callback stores it in records, and rowTexts supplies the texts
// that the table writes into a row.
class PayActivityHistory : public PayHistoryTab<ptc::GetActivityHistoryList::request,
                                                ptc::GetActivityHistoryList::response, ptc::activity_record_entity> {
public:
    static constexpr int kTabIndex = 3;
    static PayActivityHistory* create(cocos2d::extension::TableView* tabTable, bool focusOnLoad);

    std::vector<std::string> rowTexts(size_t index) const override;

private:
    friend struct CreateNodeAccess;
    PayActivityHistory(cocos2d::extension::TableView* tabTable, bool focusOnLoad);
    std::vector<ptc::activity_record_entity> listOf(const Response& answer) const override {
        return answer.result().record();
    }
};
