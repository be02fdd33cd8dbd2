/*
 * Fills the coin tab: create builds it with focusOnLoad false and asks for page 1, rowTexts turns
 * a stored record into four texts in column order, and applyFocusRule replaces the frame's default
 * rule.
 */
#include "recharge/PayCoinHistoryLayer.h"

#include <new>

#include "core/Utils.h"

PayCoinHistoryLayer::PayCoinHistoryLayer(cocos2d::extension::TableView* tabTable, bool focusOnLoad)
    : PayHistoryTab(tabTable, kTabIndex, focusOnLoad, "money", "coin_payment_list",
                    {{"chargepoing_type_lab", 0, 211},
                     {"chargepoint_name_lab", 213, 553},
                     {"charge_price_lab", 768, 210},
                     {"payment_time_lab", 980, 319}},
                    {211, 766, 978}) {}

PayCoinHistoryLayer* PayCoinHistoryLayer::create(cocos2d::extension::TableView* tabTable) {
    return started<PayCoinHistoryLayer>(tabTable, false);
}

std::vector<std::string> PayCoinHistoryLayer::rowTexts(size_t index) const {
    if (index >= records.size()) return {};
    const ptc::coin_payment_entity& r = records[index];
    return {r.chargepoint_type(), r.chargepoint_name(), priceText(r),
            Utils::formatDateTime(static_cast<int32_t>(r.create_time()))};
}

// The amounts are tested in turn and one is shown: gold 0, bean 30 and coin 20 reads as 30 beans,
// and the 20 coins are left out.
std::string PayCoinHistoryLayer::priceText(const ptc::coin_payment_entity& record) {
    if (record.gold() == 0 && record.coin() == 0 && record.bean() == 0) return Utils::getString("free_lab");
    if (record.gold() != 0) return Utils::format(Utils::getString("gold_num_d").c_str(), record.gold());
    if (record.bean() != 0) return Utils::format(Utils::getString("bean_num_d").c_str(), record.bean());
    return Utils::format(Utils::getString("coin_num_d").c_str(), record.coin());
}

// An empty page hides the container with the paging buttons, so the focus should not stay on them.
void PayCoinHistoryLayer::applyFocusRule(bool firstAnswer, bool empty) {
    if (firstAnswer || empty) focusOwnTab();
}
