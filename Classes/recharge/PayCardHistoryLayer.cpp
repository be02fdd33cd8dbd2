/*
 * Sets up the card exchange tab: the constructor gives the frame the call's module and action,
 * four columns and three separator lines, and rowTexts returns its texts in that same column
 * order.
 */
#include "recharge/PayCardHistoryLayer.h"

#include <new>

#include "core/Utils.h"

// A column is a header key, a left edge and a width; the first spans 0 to 336 and its line stands
// at 337.
PayCardHistoryLayer::PayCardHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad)
    : PayHistoryTab(tabTable, kTabIndex, focusOnLoad, "money", "card_payment_list",
                    {{"exchange_code_lab", 0, 336},
                     {"exchange_item_lab", 336, 489},
                     {"exchange_type_lab", 823, 181},
                     {"exchange_time_lab", 1004, 295}},
                    {337, 827, 1007}) {}

PayCardHistoryLayer* PayCardHistoryLayer::create(cocos2d::extension::TableView* tabTable, bool focusOnLoad) {
    return started<PayCardHistoryLayer>(tabTable, focusOnLoad);
}

std::vector<std::string> PayCardHistoryLayer::rowTexts(size_t index) const {
    if (index >= records.size()) return {};
    const ptc::card_payment_entity& r = records[index];
    return {r.card_id(), r.chargepoint_name(), r.chargepoint_type(),
            Utils::formatDateTime(static_cast<int32_t>(r.charge_time()))};
}
