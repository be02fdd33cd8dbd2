/*
 * Describes the money-payment tab to the shared history base: its list name, column layout and the
 * five texts of a row, while loading and drawing stay with the base.
 */
#include "recharge/PayRmbHistoryLayer.h"

#include <new>

#include "core/Utils.h"

// Each column gives its left edge and width, and each edge is the sum of those before: 0 + 336 =
// 336, 336 + 306 = 642, up to 1004 + 295 = 1299.
PayRmbHistoryLayer::PayRmbHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad)
    : PayHistoryTab(tabTable, kTabIndex, focusOnLoad, "money", "rmb_payment_list",
                    {{"order_no_lab", 0, 336},
                     {"chargepoint_name_lab", 336, 306},
                     {"recharge_type_lab", 642, 181},
                     {"recharge_g_lab", 823, 181},
                     {"payment_time_lab", 1004, 295}},
                    {337, 645, 827, 1007}) {}

PayRmbHistoryLayer* PayRmbHistoryLayer::create(cocos2d::extension::TableView* tabTable, bool focusOnLoad) {
    return started<PayRmbHistoryLayer>(tabTable, focusOnLoad);
}

// The texts stand in the order of the constructor's columns, so the two must change together. An
// index past the records gives an empty list.
std::vector<std::string> PayRmbHistoryLayer::rowTexts(size_t index) const {
    if (index >= records.size()) return {};
    const ptc::rmb_payment_entity& r = records[index];
    return {r.order_id(), r.good_name(), r.pay_channel(),
            Utils::format(Utils::getString("gold_num_d").c_str(), r.gold()),
            Utils::formatDateTime(static_cast<int32_t>(r.payment_time()))};
}
