// The records of the catalogue, order and page schemas against their
// documented tables: a dropped or added field, or a record that moved to
// another file or vanished, shows here.
#include "api/records/calls_catalogue.h"
#include "api/records/calls_orders.h"
#include "api/records/calls_pages.h"
#include "api/records/index.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using RecordTable = std::vector<std::pair<std::string, int>>;  // record, number of fields

const std::map<std::string, RecordTable>& expectedRecords() {
    static const std::map<std::string, RecordTable> table = {
        {"calls_catalogue", {
            {"ptc::gamecat_entity", 3},
            {"ptc::gamecat_list::request", 5}, {"ptc::gamecat_list::response", 3},
            {"ptc::get_gamelist::request", 7}, {"ptc::get_gamelist::response", 3},
            {"ptc::get_gameinfo::request", 5}, {"ptc::get_gameinfo::response", 3},
            {"ptc::game_comment_entity", 5},
            {"ptc::getCommentByGameDetail::request", 8}, {"ptc::getCommentByGameDetail::response", 3},
            {"ptc::getGameLastPlayUserList::request", 6}, {"ptc::getGameLastPlayUserList::response", 3},
            {"ptc::FavoritesGameHttp::request", 5},
            {"ptc::get_played_list::request", 4}, {"ptc::get_played_list::response", 3},
            {"ptc::like_game_entity", 16},
            {"ptc::get_like_list::request", 4}, {"ptc::get_like_list::response", 3},
            {"ptc::ranklist_entity", 2},
            {"ptc::get_ranklist::request", 5}, {"ptc::get_ranklist::response", 3},
            {"ptc::hotplay::request", 4},
            {"ptc::hotsearch_tags_entity", 2},
            {"ptc::hotsearch::request", 4}, {"ptc::hotsearch::response", 3},
            {"ptc::searchgames::request", 4}, {"ptc::searchgames::response", 3},
            {"ptc::hotsearchreport::request", 6},
            {"ptc::homepage_item_entity", 15}, {"ptc::homepage_module_entity", 5},
            {"ptc::homepage_tab_entity", 6}, {"ptc::homepage_content_entity", 2},
            {"ptc::homepage_content::request", 6}, {"ptc::homepage_content::response", 3},
            {"ptc::task_entity", 29},
            {"ptc::tasklist::request", 6}, {"ptc::tasklist::response", 3},
            {"ptc::region_list::request", 6}, {"ptc::region_list::response", 4},
            {"ptc::report_region_speed::request", 11},
            {"ptc::peeksetting_entity", 4},
            {"ptc::get_observe_series::request", 4}, {"ptc::get_observe_series::response", 3},
        }},
        {"calls_orders", {
            {"ptc::qpay_app_pay_entity", 7}, {"ptc::qpay_order_entity", 7},
            {"ptc::getQQpayOrderInfo::request", 11}, {"ptc::getQQpayOrderInfo::response", 3},
            {"ptc::alipay_order_entity", 10},
            {"ptc::get_alipay_json::request", 12}, {"ptc::get_alipay_json::response", 3},
            {"ptc::AppealBanned::request", 6},
            {"ptc::wxpay_app_pay_entity", 7}, {"ptc::wxpay_order_entity", 7},
            {"ptc::get_wxpay::request", 11}, {"ptc::get_wxpay::response", 3},
            {"ptc::get_order_data::order_status_entity", 10},
            {"ptc::get_order_data::request", 5}, {"ptc::get_order_data::response", 3},
            {"ptc::rmb_gold_entity", 2}, {"ptc::pay_channel_entity", 4},
            {"ptc::get_phonecard_paytype_list::request", 4}, {"ptc::get_phonecard_paytype_list::response", 3},
            {"ptc::vip_info_entity", 9},
            {"ptc::get_buyvip_chargepoints::request", 5}, {"ptc::get_buyvip_chargepoints::response", 3},
            {"ptc::coin_payment_entity", 12}, {"ptc::coin_payment_result_entity", 4},
            {"ptc::get_coin_payment_list::request", 6}, {"ptc::get_coin_payment_list::response", 3},
            {"ptc::card_payment_entity", 8}, {"ptc::card_payment_result_entity", 4},
            {"ptc::get_card_payment_list::request", 6}, {"ptc::get_card_payment_list::response", 3},
            {"ptc::activity_record_entity", 16}, {"ptc::activity_record_result_entity", 4},
            {"ptc::GetActivityHistoryList::request", 6}, {"ptc::GetActivityHistoryList::response", 3},
            {"ptc::purchase_account_entity", 26}, {"ptc::purchase_content_entity", 3},
            {"ptc::purchase_chargepoint::request", 10}, {"ptc::purchase_chargepoint::response", 4},
            {"ptc::card_account_entity", 26},
            {"ptc::use_zerva_card::request", 5}, {"ptc::use_zerva_card::response", 3},
            {"ptc::heepay_entity", 9},
            {"ptc::usephonecard_recharge::request", 8}, {"ptc::usephonecard_recharge::response", 3},
            {"ptc::get_recharge_taobao_icon::request", 4}, {"ptc::get_recharge_taobao_icon::response", 3},
            {"ptc::rmb_payment_entity", 8}, {"ptc::rmb_payment_result_entity", 4},
            {"ptc::get_rmb_payment_list::request", 6}, {"ptc::get_rmb_payment_list::response", 3},
        }},
        {"calls_pages", {
            {"ptc::changegenderbirthday::request", 6}, {"ptc::changemotto::request", 5},
            {"ptc::changenickname::request", 5},
            {"ptc::user_operation_info_entity", 2},
            {"ptc::changenicknamenum::request", 4}, {"ptc::changenicknamenum::response", 3},
            {"ptc::msg_list_entity", 14}, {"ptc::msg_list_page_entity", 5},
            {"ptc::get_messagelist::request", 6}, {"ptc::get_messagelist::response", 3},
            {"ptc::set_read_message::request", 7},
            {"ptc::devices_entity", 5},
            {"ptc::device_list::request", 4}, {"ptc::device_list::response", 3},
            {"ptc::question_detail_entity", 10}, {"ptc::question_entity", 11},
            {"ptc::faqlist::request", 5}, {"ptc::faqlist::response", 3},
            {"ptc::faqisuseful::request", 6},
            {"ptc::taskreward::request", 6}, {"ptc::taskviewed::request", 5},
            {"ptc::headlist::headimg_entity", 5},
            {"ptc::headlist::request", 4}, {"ptc::headlist::response", 3},
        }},
    };
    return table;
}

TEST(CatalogueRecords, EveryDocumentedRecordExistsWithAllItsFields) {
    std::map<std::string, std::pair<std::string, int>> generated;  // name -> file, fields
    for (const auto& record : ptc::schema::records()) {
        if (expectedRecords().count(record.file)) generated[record.name] = {record.file, record.fields};
    }
    for (const auto& [file, records] : expectedRecords()) {
        for (const auto& [name, fields] : records) {
            const auto found = generated.find(name);
            if (found == generated.end()) {
                ADD_FAILURE() << name << " is not generated in " << file;
                continue;
            }
            EXPECT_EQ(file, found->second.first) << name;
            EXPECT_EQ(fields, found->second.second) << name;
            generated.erase(found);
        }
    }
    for (const auto& [name, where] : generated) ADD_FAILURE() << name << " (" << where.first << ") is not in the table";
}

TEST(CatalogueRecords, FileTotalsMatchTheirRecords) {
    int seen = 0;
    for (const auto& stats : ptc::schema::files()) {
        const auto found = expectedRecords().find(stats.file);
        if (found == expectedRecords().end()) continue;
        ++seen;
        int fields = 0;
        for (const auto& record : found->second) fields += record.second;
        EXPECT_EQ(static_cast<int>(found->second.size()), stats.records) << stats.file;
        EXPECT_EQ(fields, stats.fields) << stats.file;
    }
    EXPECT_EQ(static_cast<int>(expectedRecords().size()), seen);
}

TEST(CatalogueRecords, SharedAnswersAreTheSameTypes) {
    static_assert(std::is_same<ptc::hotplay::response, ptc::get_gamelist::response>::value, "hot play list");
    static_assert(std::is_same<ptc::FavoritesGameHttp::response, ptc::ret_msg_response>::value, "favourites");
    static_assert(std::is_same<ptc::AppealBanned::response, ptc::ret_msg_response>::value, "appeal");
    static_assert(std::is_same<ptc::hotsearchreport::response, ptc::ret_msg_response>::value, "search report");
    static_assert(std::is_same<ptc::report_region_speed::response, ptc::ret_msg_response>::value, "speed report");
    static_assert(std::is_same<ptc::taskreward::response, ptc::ret_msg_response>::value, "task reward");
    // The list and record layouts that the histories share.
    EXPECT_EQ(ptc::coin_payment_result_entity::kFieldCount, ptc::card_payment_result_entity::kFieldCount);
    EXPECT_EQ(ptc::coin_payment_result_entity::kFieldCount, ptc::rmb_payment_result_entity::kFieldCount);
}

}  // namespace
