#include "recharge/PayActivityHistory.h"

#include <new>

#include "core/Utils.h"

PayActivityHistory::PayActivityHistory(cocos2d::extension::TableView* tabTable, bool focusOnLoad)
    : PayHistoryTab(tabTable, kTabIndex, focusOnLoad, "record", "activity_record",
                    {{"activity_name", 0, 382},
                     {"activity_pay", 384, 210},
                     {"activity_get", 596, 382},
                     {"activity_time", 980, 321}},
                    {382, 594, 988}) {}

PayActivityHistory* PayActivityHistory::create(cocos2d::extension::TableView* tabTable, bool focusOnLoad) {
    return started<PayActivityHistory>(tabTable, focusOnLoad);
}

std::vector<std::string> PayActivityHistory::rowTexts(size_t index) const {
    if (index >= records.size()) return {};
    const ptc::activity_record_entity& r = records[index];
    return {r.activity_name(), r.payment(), r.income(), Utils::formatDateTime(static_cast<int32_t>(r.create_time()))};
}
