// The answers that the catalogue, order and page calls share with other
// calls, and the record layouts their histories share. Their record tables
// are checked with every other schema file's in the api record tests.
#include "api/records/calls_catalogue.h"
#include "api/records/calls_orders.h"
#include "api/records/calls_pages.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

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
