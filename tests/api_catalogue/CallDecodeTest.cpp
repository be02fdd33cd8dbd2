// The answers of the catalogue, order and page calls through their result
// handlers: what each decodes into, the shapes that make the whole call
// report -5, and the kinds the server sends where another is declared.
#include "api/records/calls_catalogue.h"
#include "api/records/calls_orders.h"
#include "api/records/calls_pages.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <functional>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "api/RecordModel.h"
#include "api/records/messages.h"

namespace {

// What one run of a result handler reported, kept so that decoded() and expectRefused() can check
// it after the handler has returned.
template <class Response>
struct Answer {
    // Starts at a value that matches neither the 0 of a decoded answer nor the -5 of a refused
    // one, so a handler that stays silent fails whichever check follows.
    int code = 1000;
    // Counted rather than flagged, so that a second callback for the same body shows up as well as
    // a missing one.
    int calls = 0;
    // Stays empty when the handler passes a null response, which is how a refusal is told apart
    // from an answer whose fields are all defaults.
    std::optional<Response> response;
};

// Runs the call's result handler on a body the transfer delivered.
template <class Response>
Answer<Response> answer(void (*handler)(int, const std::string&,
                                        const std::function<void(int, const std::string&, Response*)>&),
                        const std::string& body) {
    // The callback writes into this local by reference, so the handler has to call back before it
    // returns. A handler that kept the callback for later would write to a dead object.
    Answer<Response> out;
    // The leading 0 goes in as the handler's own code argument. The code that comes back is
    // therefore 0 when the body decodes and -5 when the handler itself turns the body down.
    handler(0, body, [&out](int code, const std::string&, Response* response) {
        ++out.calls;
        out.code = code;
        // Copies the response out of the pointer, so the checks made later do not depend on how
        // long the handler keeps the object.
        if (response) out.response = *response;
    });
    // EXPECT rather than ASSERT, because this function returns a value and gtest's fatal
    // assertions need a void function. A wrong count is recorded and the answer is still returned.
    EXPECT_EQ(1, out.calls);
    return out;
}

// The decoded answer (a default one, with a failure, when there is none).
template <class Response>
Response decoded(const Answer<Response>& out) {
    // This check is about the call's code and not about the ret inside the body. An answer with
    // ret 7 or -108 still passes here, since it decoded properly.
    EXPECT_EQ(0, out.code);
    // A missing response becomes a default one, so the field checks that follow report ordinary
    // mismatches instead of reading an empty optional.
    return out.response ? *out.response : Response();
}

// Both halves matter: the code must be -5 and no partly filled response may come along. One wrong
// element deep in the body is enough to lose the whole answer.
template <class Response>
void expectRefused(const Answer<Response>& out) {
    EXPECT_EQ(-5, out.code);
    EXPECT_FALSE(out.response.has_value());
}

// Too large for 32 bits, signed or unsigned (the limits are 2147483647 and 4294967295). A field
// cut to 32 bits would read 705032704 instead, so the comparisons fail if a 64-bit time is
// narrowed anywhere on the way.
constexpr int64_t kBeyond32 = 5000000000LL;

// One row of the table. The name becomes part of the gtest test name, so it has to be unique and
// made of letters, digits and underscores.
struct DecodeCase {
    std::string name;
    // Returns void, which lets a check use ASSERT_*. A failed ASSERT leaves this one check early,
    // which is what protects the indexing that comes after a size assertion.
    std::function<void()> check;
};
// gtest finds this by argument-dependent lookup when it prints a parameter. Without it the failure
// output would show the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// Builds a fresh table on every call and runs none of the checks. Both the instantiation and the
// row count below rely on that.
std::vector<DecodeCase> decodeCases() {
    using namespace ptc;
    return {
        // ------------------------------------------------ catalogue
        {"gamecat_list", [] {
             // The id arrives as the text "3" and is read into an integer field as 3.
             const auto r = decoded(answer(gamecat_list::onHttpResult,
                 R"({"ret":0,"msg":"ok","categories":[{"cat_id":"3","cat_name":"RPG","summary":"s"}]})"));
             ASSERT_EQ(1u, r.categories().size());
             EXPECT_EQ(3, r.categories()[0].cat_id());
             EXPECT_EQ("RPG", r.categories()[0].cat_name());
             // An empty object where a list is declared counts as no list at all, not as a wrong
             // shape. The rest of the body is still read, so ret comes back as 7.
             const auto none = decoded(answer(gamecat_list::onHttpResult, R"({"ret":7,"categories":{}})"));
             EXPECT_EQ(7, none.ret());
             EXPECT_FALSE(none.has_categories());
         }},
        {"get_gamelist", [] {
             const auto r = decoded(answer(get_gamelist::onHttpResult,
                 R"({"ret":0,"games":[{"game_id":12,"expired":1,"fight_game_id":"4"}]})"));
             ASSERT_EQ(1u, r.games().size());
             EXPECT_EQ(4, r.games()[0].fight_game_id());
             // Parses the written text again to show that writing and reading agree. The expired
             // value of 1 has to survive the trip.
             get_gamelist::response again;
             ASSERT_TRUE(again.parse(r.toJsonString()));
             EXPECT_EQ(1, again.games()[0].expired());
             // The list itself has the right kind here, but its element is a number where a record
             // is needed, and that refuses the whole call.
             expectRefused(answer(get_gamelist::onHttpResult, R"({"ret":0,"games":[1]})"));
         }},
        {"get_gameinfo", [] {
             // Conversion goes both ways: the text "12" fills an integer field, and the number 30
             // fills the string field trial_time as "30".
             const auto r = decoded(answer(get_gameinfo::onHttpResult,
                 R"({"ret":0,"game":{"game_id":"12","left_trial_time":5000000000,"trial_time":30}})"));
             EXPECT_EQ(12, r.game().game_id());
             EXPECT_EQ(kBeyond32, r.game().left_trial_time());
             EXPECT_EQ("30", r.game().trial_time());
             EXPECT_FALSE(r.game().has_game_name());
             // An integer field the body does not mention reads as -1, so callers can tell it from
             // a real 0 even without the has_ method.
             EXPECT_EQ(-1, r.game().chargepoint_id());
             // A record sent as plain text is refused, although the same text would do for a
             // number. The next body puts the wrong element one level deeper, in cats, with the
             // same result.
             expectRefused(answer(get_gameinfo::onHttpResult, R"({"ret":0,"game":"12"})"));
             expectRefused(answer(get_gameinfo::onHttpResult, R"({"ret":0,"game":{"cats":[1]}})"));
         }},
        {"getCommentByGameDetail", [] {
             const auto r = decoded(answer(getCommentByGameDetail::onHttpResult,
                 R"({"ret":0,"comment":{"comment_list":[{"id":1,"content":"good"}],"audit_status":2,"refuse_reason":""}})"));
             ASSERT_EQ(1u, r.comment().comment_list().size());
             EXPECT_EQ("good", r.comment().comment_list()[0].content());
             EXPECT_EQ(2, r.comment().audit_status());
             // The key is there with empty text, and that counts as present. Presence follows the
             // key, not whether the value has content.
             EXPECT_TRUE(r.comment().has_refuse_reason());
             EXPECT_FALSE(r.comment().has_comment());
             EXPECT_FALSE(r.comment().has_commenting());
             // Reading a record that was never sent is allowed and gives a default one, whose id
             // is -1.
             EXPECT_EQ(-1, r.comment().comment().id());
             Json::Value text;
             ASSERT_TRUE(record::readJsonText(r.comment().toJsonString(), text));
             // The unset record is still written, as an object, so whoever reads the text finds
             // the key with the kind it expects.
             EXPECT_TRUE(text["comment"].isObject());
         }},
        {"getGameLastPlayUserList", [] {
             const auto r = decoded(answer(getGameLastPlayUserList::onHttpResult,
                 R"({"ret":0,"user_info":[{"account_id":9,"nickname":"n","all_total_play_time":5000000000}]})"));
             ASSERT_EQ(1u, r.user_info().size());
             EXPECT_EQ(kBeyond32, r.user_info()[0].all_total_play_time());
             // Searches for the exact text, so it also relies on the writer putting no space
             // between the key and its value.
             EXPECT_NE(std::string::npos, r.toJsonString().find("\"nickname\":\"n\""));
         }},
        {"FavoritesGameHttp", [] {
             // An object without any keys is a valid answer. It decodes with code 0 and leaves ret
             // at -1 and msg empty, while an array at the top level is refused.
             const auto r = decoded(answer(FavoritesGameHttp::onHttpResult, "{}"));
             EXPECT_EQ(-1, r.ret());
             EXPECT_EQ("", r.msg());
             expectRefused(answer(FavoritesGameHttp::onHttpResult, "[]"));
         }},

        // ------------------------------------------------ pay orders
        {"getQQpayOrderInfo", [] {
             // The two raw literals are joined by the compiler into one body, so the comma that
             // separates the keys has to stay at the end of the first.
             const auto r = decoded(answer(getQQpayOrderInfo::onHttpResult,
                 R"({"ret":0,"QPay":{"code_url":"http://q/1.png","order_id":"Q1","subject":"Coins","allow_skip":1,)"
                 R"("app_pay":{"appid":"a","bargainorId":"b","tokenId":"t","sign":"s","signType":"HMAC"},"rmb":1990}})"));
             EXPECT_EQ("Q1", r.QPay().order_id());
             EXPECT_EQ("b", r.QPay().app_pay().bargainorId());
             EXPECT_EQ(1990, r.QPay().rmb());
             expectRefused(answer(getQQpayOrderInfo::onHttpResult, R"({"ret":0,"QPay":"x"})"));
             // An empty array does not pass for an empty record. This is stricter than the
             // opposite case, where an empty object in place of a list is read as no list.
             expectRefused(answer(getQQpayOrderInfo::onHttpResult, R"({"ret":0,"QPay":{"app_pay":[]}})"));
         }},
        {"get_alipay_json", [] {
             // The amount is a string field, so 20 becomes "20", while allow_skip is an integer
             // field and turns "0" into 0.
             const auto r = decoded(answer(get_alipay_json::onHttpResult,
                 R"({"ret":0,"alipay":{"code_url":"u","out_trade_no":"A7","total_fee":20,"allow_skip":"0"}})"));
             EXPECT_EQ("A7", r.alipay().out_trade_no());
             EXPECT_EQ("20", r.alipay().total_fee());
             EXPECT_EQ(0, r.alipay().allow_skip());
             expectRefused(answer(get_alipay_json::onHttpResult, R"({"ret":0,"alipay":5})"));
         }},
        {"AppealBanned", [] {
             // Even ret may come as text: "0" has to read as 0, or a successful call would look
             // like one without a result.
             const auto r = decoded(answer(AppealBanned::onHttpResult, R"({"ret":"0","msg":"thanks"})"));
             EXPECT_EQ(0, r.ret());
             EXPECT_EQ("thanks", r.msg());
         }},
        {"get_wxpay", [] {
             const auto r = decoded(answer(get_wxpay::onHttpResult,
                 R"({"ret":0,"wxpay":{"code_url":"w","order_id":"W9","app_pay":{"package":"Sign=WXPay","timestamp":1700000000}}})"));
             EXPECT_EQ("W9", r.wxpay().order_id());
             EXPECT_EQ("Sign=WXPay", r.wxpay().app_pay().package());
             // The timestamp is sent as a number and kept as text, digit for digit.
             EXPECT_EQ("1700000000", r.wxpay().app_pay().timestamp());
             // A null record is treated like an absent one. The answer still decodes, so the
             // caller can read the ret of 3.
             const auto absent = decoded(answer(get_wxpay::onHttpResult, R"({"ret":3,"wxpay":null})"));
             EXPECT_FALSE(absent.has_wxpay());
         }},
        {"get_order_data", [] {
             // Numbers and text are mixed within one record, and each field is converted by its
             // own declared kind: coin "4" reads as 4 beside a gold sent as 30.
             const auto r = decoded(answer(get_order_data::onHttpResult,
                 R"({"ret":0,"order":{"status":2,"payment_time":5000000000,"gold":30,"coin":"4","bean":5,"pay_channel":"wx"}})"));
             EXPECT_EQ(2, r.order().status());
             EXPECT_EQ(kBeyond32, r.order().payment_time());
             EXPECT_EQ(4, r.order().coin());
             expectRefused(answer(get_order_data::onHttpResult, R"({"ret":0,"order":[]})"));
         }},
        {"get_phonecard_paytype_list", [] {
             const auto r = decoded(answer(get_phonecard_paytype_list::onHttpResult,
                 R"({"ret":0,"channel_list":[{"pay_channel_id":13,"pay_channel_rate":0.95,"rmb_list":[{"rmb":50,"gold":475}]},)"
                 R"({"pay_channel_id":14,"rmb_list":[]}]})"));
             ASSERT_EQ(2u, r.channel_list().size());
             EXPECT_DOUBLE_EQ(0.95, r.channel_list()[0].pay_channel_rate());
             EXPECT_EQ(475, r.channel_list()[0].rmb_list()[0].gold());
             // An empty array leaves this list unset, so has_rmb_list() is false exactly as if the
             // key had not been sent.
             EXPECT_FALSE(r.channel_list()[1].has_rmb_list());
             // A plain number in place of the inner list is refused. Tolerance for the wrong kind
             // covers an empty object and null, not a scalar.
             expectRefused(answer(get_phonecard_paytype_list::onHttpResult,
                                  R"({"ret":0,"channel_list":[{"rmb_list":5}]})"));
         }},

        // ------------------------------------------------ played, liked, ranked
        {"get_played_list", [] {
             const auto r = decoded(answer(get_played_list::onHttpResult,
                 R"({"ret":0,"games":[{"game_id":1,"title_pic":"p","last_end_time":5000000000,"trial_time":5000000001}]})"));
             ASSERT_EQ(1u, r.games().size());
             EXPECT_EQ(kBeyond32, r.games()[0].last_end_time());
             // In this record trial_time is a 64-bit number, whereas the record of get_gameinfo
             // holds the field of the same name as text. The extra 1 keeps it distinct from
             // last_end_time, so swapped fields would show.
             EXPECT_EQ(kBeyond32 + 1, r.games()[0].trial_time());
             const auto none = decoded(answer(get_played_list::onHttpResult, R"({"ret":0,"games":{}})"));
             EXPECT_FALSE(none.has_games());
             expectRefused(answer(get_played_list::onHttpResult, R"({"ret":0,"games":["x"]})"));
         }},
        {"get_like_list", [] {
             // The two games cover both states of the inner list: the first sends it empty and
             // ends up without it, the second sends one entry and keeps it.
             const auto r = decoded(answer(get_like_list::onHttpResult,
                 R"({"ret":0,"games":[{"game_id":1,"game_heat":"88","chargepoints":[]},{"chargepoints":[{"id":3,"rmb":100}]}]})"));
             ASSERT_EQ(2u, r.games().size());
             EXPECT_EQ(88, r.games()[0].game_heat());
             EXPECT_FALSE(r.games()[0].has_chargepoints());
             EXPECT_EQ(100, r.games()[1].chargepoints()[0].rmb());
             expectRefused(answer(get_like_list::onHttpResult, R"({"ret":0,"games":[{"chargepoints":[1]}]})"));
         }},
        {"get_ranklist", [] {
             const auto r = decoded(answer(get_ranklist::onHttpResult,
                 R"({"ret":0,"data":{"up_time":5000000000,"list":[{"account_id":1,"position":1},{"account_id":2,"position":2}]}})"));
             EXPECT_EQ(kBeyond32, r.data().up_time());
             ASSERT_EQ(2u, r.data().list().size());
             EXPECT_EQ(2, r.data().list()[1].account_id());
             // The round trip covers a nested record with both a 64-bit time and a list of two
             // entries, so a loss at either level shows.
             get_ranklist::response again;
             ASSERT_TRUE(again.parse(r.toJsonString()));
             EXPECT_EQ(kBeyond32, again.data().up_time());
             EXPECT_EQ(2u, again.data().list().size());
             expectRefused(answer(get_ranklist::onHttpResult, R"({"ret":0,"data":7})"));
             // Null gives an answer without data, whereas the 7 just before refuses the call.
             const auto absent = decoded(answer(get_ranklist::onHttpResult, R"({"ret":0,"data":null})"));
             EXPECT_FALSE(absent.has_data());
         }},

        // ------------------------------------------------ search
        {"hotplay", [] {
             const auto r = decoded(answer(hotplay::onHttpResult, R"({"ret":0,"games":[{"game_id":5}]})"));
             EXPECT_EQ(5, r.games()[0].game_id());
         }},
        {"hotsearch", [] {
             // all_tags is an empty object and so stays unset. auto_tags is a list of strings, and
             // its number 1 is turned into "1" next to "a".
             const auto r = decoded(answer(hotsearch::onHttpResult, R"({"ret":0,"tags":{"all_tags":{},"auto_tags":[1,"a"]}})"));
             EXPECT_FALSE(r.tags().has_all_tags());
             EXPECT_EQ((std::vector<std::string>{"1", "a"}), r.tags().auto_tags());
             const auto empty = decoded(answer(hotsearch::onHttpResult, R"({"ret":0,"tags":{"all_tags":["x"],"auto_tags":[]}})"));
             EXPECT_TRUE(empty.tags().auto_tags().empty());
             // A single string is not wrapped into a list of one; it refuses the call just as the
             // number in the next body does.
             expectRefused(answer(hotsearch::onHttpResult, R"({"ret":0,"tags":{"auto_tags":"a"}})"));
             expectRefused(answer(hotsearch::onHttpResult, R"({"ret":0,"tags":{"all_tags":3}})"));
         }},
        {"searchgames", [] {
             const auto r = decoded(answer(searchgames::onHttpResult, R"({"ret":0,"data":[{"game_id":5,"category":2}]})"));
             EXPECT_EQ(2, r.data()[0].category());
             // The inner array is empty, yet it still stands where a game record is required, so
             // the call is refused.
             expectRefused(answer(searchgames::onHttpResult, R"({"ret":0,"data":[[]]})"));
         }},
        {"hotsearchreport", [] {
             EXPECT_EQ(0, decoded(answer(hotsearchreport::onHttpResult, R"({"ret":0})")).ret());
         }},

        // ------------------------------------------------ home page, tasks
        {"homepage_content", [] {
             // Four levels deep: content holds tabs, a tab holds modules, and a module holds
             // items. The three literals form one body and the brackets close in the last of them.
             const auto r = decoded(answer(homepage_content::onHttpResult,
                 R"({"ret":0,"content":{"default_select_id":4,"tabpage":[{"name":"Home","banner_tab_id":4,"show_after":60,)"
                 R"("module":[{"width":600,"hide_after":30,"item":[{"item_id":8,"x":1,"y":2,"function":1,"param":"{\"game_id\":3}",)"
                 R"("lock_limit":0}]}]}]}})"));
             ASSERT_EQ(1u, r.content().tabpage().size());
             // tab and item refer into r rather than copying from it, so r has to outlive both.
             const auto& tab = r.content().tabpage()[0];
             EXPECT_EQ(60, tab.show_after());
             ASSERT_EQ(1u, tab.module().size());
             EXPECT_EQ(30, tab.module()[0].hide_after());
             const auto& item = tab.module()[0].item()[0];
             EXPECT_EQ(1, item.function());
             // param is text that happens to contain JSON. It stays a string with its quotes
             // unescaped and is not parsed into a record.
             EXPECT_EQ("{\"game_id\":3}", item.param());
             // The module around this item does carry hide_after, so this also shows that the
             // value is not passed down from the parent.
             EXPECT_FALSE(item.has_hide_after());
             Json::Value text;
             ASSERT_TRUE(record::readJsonText(item.toJsonString(), text));
             // The body set six keys of the item, yet 15 are written: unset fields are written out
             // too. The number changes whenever a field is added to or removed from the item
             // record.
             EXPECT_EQ(15u, text.size());
             const auto noTabs = decoded(answer(homepage_content::onHttpResult, R"({"ret":0,"content":{"tabpage":[]}})"));
             EXPECT_TRUE(noTabs.content().tabpage().empty());
             // The wrong element sits in the innermost list, which shows the refusal travelling up
             // through module, tab and content.
             expectRefused(answer(homepage_content::onHttpResult,
                                  R"({"ret":0,"content":{"tabpage":[{"module":[{"item":[3]}]}]}})"));
         }},
        {"tasklist", [] {
             // task_type is a string field, so the number 1 becomes "1" while the text "01" is
             // kept as sent. Code comparing task types has to expect both spellings.
             const auto r = decoded(answer(tasklist::onHttpResult,
                 R"({"ret":0,"task_list":[{"id":17,"task_type":1,"gain_title_id":"12","action_page":"8"},{"task_type":"01"}]})"));
             ASSERT_EQ(2u, r.task_list().size());
             EXPECT_EQ("17", r.task_list()[0].id());
             EXPECT_EQ("1", r.task_list()[0].task_type());
             EXPECT_EQ(12, r.task_list()[0].gain_title_id());
             EXPECT_EQ("01", r.task_list()[1].task_type());
             const auto empty = decoded(answer(tasklist::onHttpResult, R"({"ret":0,"task_list":[]})"));
             EXPECT_TRUE(empty.task_list().empty());
             // A boolean is no record either.
             expectRefused(answer(tasklist::onHttpResult, R"({"ret":0,"task_list":[true]})"));
         }},

        // ------------------------------------------------ VIP and histories
        {"get_buyvip_chargepoints", [] {
             const auto r = decoded(answer(get_buyvip_chargepoints::onHttpResult,
                 R"({"ret":0,"vip_info":{"vip_one_month_gold":300,"vip_chargepoint_arr":[{"chargepoint_id":61,"type":6,)"
                 R"("coupon":[{"gold":250,"user_coupon_id":9}]}],"svip_img":"s.png"}})"));
             EXPECT_EQ(300, r.vip_info().vip_one_month_gold());
             ASSERT_EQ(1u, r.vip_info().vip_chargepoint_arr().size());
             EXPECT_EQ(9, r.vip_info().vip_chargepoint_arr()[0].coupon()[0].user_coupon_id());
             // The ordinary list is present and the svip one is not, so the two are tracked
             // separately.
             EXPECT_FALSE(r.vip_info().has_svip_chargepoint_arr());
             expectRefused(answer(get_buyvip_chargepoints::onHttpResult, R"({"ret":0,"vip_info":"vip"})"));
         }},
        {"get_coin_payment_list", [] {
             const auto r = decoded(answer(get_coin_payment_list::onHttpResult,
                 R"({"ret":0,"result":{"count":25,"page":1,"rows":12,"payments":[{"order_id":"o1","activity_option_id":7,)"
                 R"("create_time":5000000000}]}})"));
             EXPECT_EQ(25, r.result().count());
             // activity_option_id is text in this record and an integer in the one of
             // GetActivityHistoryList. The same 7 therefore compares as "7" here and as 7 there.
             EXPECT_EQ("7", r.result().payments()[0].activity_option_id());
             EXPECT_EQ(kBeyond32, r.result().payments()[0].create_time());
             // Without the result key the call still succeeds. The next body sends result but an
             // empty object for payments, so the result exists and its list is left unset.
             const auto none = decoded(answer(get_coin_payment_list::onHttpResult, R"({"ret":0})"));
             EXPECT_FALSE(none.has_result());
             const auto skipped = decoded(answer(get_coin_payment_list::onHttpResult, R"({"ret":0,"result":{"payments":{}}})"));
             EXPECT_FALSE(skipped.result().has_payments());
             expectRefused(answer(get_coin_payment_list::onHttpResult, R"({"ret":0,"result":{"payments":5}})"));
         }},
        {"get_card_payment_list", [] {
             const auto r = decoded(answer(get_card_payment_list::onHttpResult,
                 R"({"ret":0,"result":{"count":0,"payments":[{"card_id":"c","charge_time":5000000000,"chargepoint_id":"3"}]}})"));
             // A count of 0 is a real value from the body and must not be replaced by the default
             // for a missing number.
             EXPECT_EQ(0, r.result().count());
             EXPECT_EQ(kBeyond32, r.result().payments()[0].charge_time());
             EXPECT_EQ(3, r.result().payments()[0].chargepoint_id());
             expectRefused(answer(get_card_payment_list::onHttpResult, R"({"ret":0,"result":[]})"));
         }},
        {"GetActivityHistoryList", [] {
             // The kinds are crossed on purpose: the integer field activity_option_id gets text
             // and the string field income gets a number.
             const auto r = decoded(answer(GetActivityHistoryList::onHttpResult,
                 R"({"ret":0,"msg":"","result":{"count":13,"page":2,"rows":12,"record":[{"id":1,"activity_option_id":"7",)"
                 R"("create_time":5000000000,"payment":"10","income":5}]}})"));
             EXPECT_EQ(13, r.result().count());
             ASSERT_EQ(1u, r.result().record().size());
             EXPECT_EQ(7, r.result().record()[0].activity_option_id());
             EXPECT_EQ(kBeyond32, r.result().record()[0].create_time());
             EXPECT_EQ("5", r.result().record()[0].income());
             const auto skipped = decoded(answer(GetActivityHistoryList::onHttpResult, R"({"ret":0,"result":{"record":{}}})"));
             EXPECT_FALSE(skipped.result().has_record());
             expectRefused(answer(GetActivityHistoryList::onHttpResult, R"({"ret":0,"result":{"record":"x"}})"));
             expectRefused(answer(GetActivityHistoryList::onHttpResult, R"({"ret":0,"result":{"record":[1]}})"));
             expectRefused(answer(GetActivityHistoryList::onHttpResult, R"({"ret":0,"result":3})"));
             // A list in place of the plain number ret is refused too, so the strictness is not
             // limited to nested records.
             expectRefused(answer(GetActivityHistoryList::onHttpResult, R"({"ret":[1]})"));
             // A body that is not JSON, such as a gateway's error page, ends in the same -5 as a
             // wrong shape.
             expectRefused(answer(GetActivityHistoryList::onHttpResult, "<html>502</html>"));
         }},

        // ------------------------------------------------ profile edits
        {"changegenderbirthday", [] {
             EXPECT_EQ(0, decoded(answer(changegenderbirthday::onHttpResult, R"({"ret":0})")).ret());
         }},
        {"changemotto", [] {
             // A ret of 1 is still delivered as a decoded answer, so the caller can show the
             // message that came with it.
             EXPECT_EQ("no", decoded(answer(changemotto::onHttpResult, R"({"ret":1,"msg":"no"})")).msg());
         }},
        {"changenickname", [] {
             // The body null is valid JSON but not an object. It is tolerated for a member and
             // refused for the answer as a whole.
             expectRefused(answer(changenickname::onHttpResult, "null"));
         }},
        {"changenicknamenum", [] {
             // The text "0" must read as present and equal to 0. The body after it omits the key,
             // and there the has_ method must say so, because zero and unknown are different
             // answers.
             const auto r = decoded(answer(changenicknamenum::onHttpResult,
                 R"({"ret":0,"user_operation_info":{"account":"zf","modify_nickname_num":"0"}})"));
             EXPECT_TRUE(r.user_operation_info().has_modify_nickname_num());
             EXPECT_EQ(0, r.user_operation_info().modify_nickname_num());
             // For a record, an empty object is a proper value with no fields set, unlike the
             // empty object sent in place of a list.
             const auto missing = decoded(answer(changenicknamenum::onHttpResult, R"({"ret":0,"user_operation_info":{}})"));
             EXPECT_FALSE(missing.user_operation_info().has_modify_nickname_num());
             expectRefused(answer(changenicknamenum::onHttpResult, R"({"ret":0,"user_operation_info":"1"})"));
         }},

        // ------------------------------------------------ messages, devices, FAQ
        {"get_messagelist", [] {
             // msg_list names two things: the outer record with the totals and, inside it, the
             // list of messages. That is why the checks call msg_list() twice in a row.
             const auto r = decoded(answer(get_messagelist::onHttpResult,
                 R"({"ret":0,"msg_list":{"total":15,"unread":2,"page":1,"rows":7,"msg_list":[{"id":5,"msg_type":2,"unread":1,)"
                 R"("create_time":5000000000,"action_page_v2":11,"action_params":{"game_id":3},)"
                 R"("action_params_v2":{"region_id":[3,"4"],"game_id":12}}, {"id":6}]}})"));
             EXPECT_EQ(15, r.msg_list().total());
             ASSERT_EQ(2u, r.msg_list().msg_list().size());
             const auto& first = r.msg_list().msg_list()[0];
             EXPECT_EQ(kBeyond32, first.create_time());
             EXPECT_EQ(3, first.action_params().game_id());
             // The region ids arrive as a number and a text in one list and both end up as
             // integers.
             EXPECT_EQ((std::vector<int32_t>{3, 4}), first.action_params_v2().region_id());
             const auto& second = r.msg_list().msg_list()[1];
             EXPECT_FALSE(second.has_action_params_v2());
             Json::Value text;
             ASSERT_TRUE(record::readJsonText(second.action_params_v2().toJsonString(), text));
             // These are the parameters of a message that sent none, and they are still written
             // with all their 20 keys. The count follows the fields of that record.
             EXPECT_EQ(20u, text.size());
             // The outer record stays present with its total of 0 while the empty list inside it
             // is unset, so the total has to be read from the record and not inferred from the
             // list.
             const auto empty = decoded(answer(get_messagelist::onHttpResult, R"({"ret":0,"msg_list":{"total":0,"msg_list":[]}})"));
             EXPECT_FALSE(empty.msg_list().has_msg_list());
             EXPECT_EQ(0, empty.msg_list().total());
             // JSON packed into a string is not unpacked for a record field. The home page item's
             // param takes the same text because it is declared as a string.
             expectRefused(answer(get_messagelist::onHttpResult,
                                  R"({"ret":0,"msg_list":{"msg_list":[{"action_params":"{\"game_id\":3}"}]}})"));
             // A lone region id is not turned into a list of one. Clients of this record have to
             // send the brackets even for a single region.
             expectRefused(answer(get_messagelist::onHttpResult,
                                  R"({"ret":0,"msg_list":{"msg_list":[{"action_params_v2":{"region_id":3}}]}})"));
         }},
        {"set_read_message", [] {
             EXPECT_EQ(0, decoded(answer(set_read_message::onHttpResult, R"({"ret":0})")).ret());
         }},
        {"device_list", [] {
             const auto r = decoded(answer(device_list::onHttpResult,
                 R"({"ret":0,"devices":[{"id":1,"name":"PC","client_ver":"1207","last_login_time":5000000000}]})"));
             // client_ver is compared as a number, although the body sends it in quotes.
             EXPECT_EQ(1207, r.devices()[0].client_ver());
             EXPECT_EQ(kBeyond32, r.devices()[0].last_login_time());
             expectRefused(answer(device_list::onHttpResult, R"({"ret":0,"devices":"PC"})"));
         }},
        {"faqlist", [] {
             const auto r = decoded(answer(faqlist::onHttpResult,
                 R"({"ret":0,"question":[{"id":1,"useful_num":12,"unusefun_num":"3","question_detail":[{"unuseful_num":4}]},)"
                 R"({"id":"2"}]})"));
             ASSERT_EQ(2u, r.question().size());
             EXPECT_EQ("12", r.question()[0].useful_num());
             // The key is spelled unusefun_num on the question and unuseful_num on its detail.
             // Each accessor follows the key of its own record, so making the spelling uniform
             // would stop one of them from reading its value.
             EXPECT_EQ("3", r.question()[0].unusefun_num());
             EXPECT_EQ("4", r.question()[0].question_detail()[0].unuseful_num());
             EXPECT_FALSE(r.question()[1].has_question_detail());
             expectRefused(answer(faqlist::onHttpResult, R"({"ret":0,"question":[{"question_detail":[0]}]})"));
         }},
        {"faqisuseful", [] {
             EXPECT_EQ(0, decoded(answer(faqisuseful::onHttpResult, R"({"ret":0})")).ret());
         }},

        // ------------------------------------------------ purchase
        {"purchase_chargepoint", [] {
             const auto r = decoded(answer(purchase_chargepoint::onHttpResult,
                 R"({"ret":0,"account":{"gold":70,"vip_valid_time":1800000000,"svip_valid_time":"1700000000"},)"
                 R"("content":{"gain_coupon":{"title":"t","coupon":[{"id":1,"title":"5 off"}]},"account_point_card":2}})"));
             EXPECT_EQ(70, r.account().gold());
             // This time and the next fit in 32 bits, so what is tested here is that one comes as
             // a number and the other as text.
             EXPECT_EQ(1800000000, r.account().vip_valid_time());
             EXPECT_EQ(1700000000, r.account().svip_valid_time());
             ASSERT_EQ(1u, r.content().gain_coupon().coupon().size());
             EXPECT_EQ(2, r.content().account_point_card());
             // The failure code -108 is delivered through the normal path with no account
             // attached. Reading the account anyway gives defaults, here -1 for the time.
             const auto bare = decoded(answer(purchase_chargepoint::onHttpResult, R"({"ret":-108,"msg":"low"})"));
             EXPECT_FALSE(bare.has_account());
             EXPECT_EQ(-1, bare.account().vip_valid_time());
             expectRefused(answer(purchase_chargepoint::onHttpResult, R"({"ret":0,"account":"rich"})"));
             expectRefused(answer(purchase_chargepoint::onHttpResult, R"({"ret":0,"account":3})"));
             expectRefused(answer(purchase_chargepoint::onHttpResult, R"({"ret":0,"content":{"gain_coupon":[]}})"));
         }},

        // ------------------------------------------------ regions, series
        {"region_list", [] {
             const auto r = decoded(answer(region_list::onHttpResult,
                 R"({"ret":0,"regions":[{"id":3,"speed_test_addr":"10.0.0.5","speed_test_ws_port":8081,)"
                 R"("last_speed_test":{"kbps":900,"ping":20}}],"allow_fast":1})"));
             ASSERT_EQ(1u, r.regions().size());
             // The port is held as text, so 8081 becomes "8081".
             EXPECT_EQ("8081", r.regions()[0].speed_test_ws_port());
             EXPECT_EQ(900, r.regions()[0].last_speed_test().kbps());
             EXPECT_EQ(1, r.allow_fast());
             expectRefused(answer(region_list::onHttpResult, R"({"ret":0,"regions":[1]})"));
         }},
        {"report_region_speed", [] {
             // The report has no fields of its own to check, so an empty body is used to show that
             // a missing ret reads as -1 and not as success.
             EXPECT_EQ(-1, decoded(answer(report_region_speed::onHttpResult, "{}")).ret());
         }},
        {"get_observe_series", [] {
             const auto r = decoded(answer(get_observe_series::onHttpResult,
                 R"({"ret":0,"peeksetting":[{"id":2,"title":"Hot","is_include":"1","id_list":[3,"4"]},{"id":"5","id_list":{}}]})"));
             ASSERT_EQ(2u, r.peeksetting().size());
             // id is text in this record: 2 becomes "2". The members of id_list, in contrast, are
             // integers, so "4" becomes 4.
             EXPECT_EQ("2", r.peeksetting()[0].id());
             EXPECT_EQ(1, r.peeksetting()[0].is_include());
             EXPECT_EQ((std::vector<int32_t>{3, 4}), r.peeksetting()[0].id_list());
             EXPECT_FALSE(r.peeksetting()[1].has_id_list());
             expectRefused(answer(get_observe_series::onHttpResult, R"({"ret":0,"peeksetting":"x"})"));
             expectRefused(answer(get_observe_series::onHttpResult, R"({"ret":0,"peeksetting":[{"id_list":2}]})"));
             // List members are converted from numbers or numeric text, but a list inside the list
             // is refused.
             expectRefused(answer(get_observe_series::onHttpResult, R"({"ret":0,"peeksetting":[{"id_list":[[1]]}]})"));
         }},

        // ------------------------------------------------ tasks, head pictures
        {"taskreward", [] {
             EXPECT_EQ("done", decoded(answer(taskreward::onHttpResult, R"({"ret":0,"msg":"done"})")).msg());
         }},
        {"taskviewed", [] {
             // An empty body is refused like any other text that is not a JSON object.
             expectRefused(answer(taskviewed::onHttpResult, ""));
         }},
        {"headlist", [] {
             const auto r = decoded(answer(headlist::onHttpResult,
                 R"({"ret":0,"headimg_data":[{"id":3,"type":"1","name":"Cat","pic_url":"http://h/3.png","wechat_headurl":""}]})"));
             ASSERT_EQ(1u, r.headimg_data().size());
             EXPECT_EQ("3", r.headimg_data()[0].id());
             EXPECT_EQ("http://h/3.png", r.headimg_data()[0].pic_url());
             // Null and an empty object both lead to an empty list, so callers can loop over it
             // without checking has_ first.
             EXPECT_TRUE(decoded(answer(headlist::onHttpResult, R"({"ret":0,"headimg_data":null})")).headimg_data().empty());
             EXPECT_TRUE(decoded(answer(headlist::onHttpResult, R"({"ret":0,"headimg_data":{}})")).headimg_data().empty());
             expectRefused(answer(headlist::onHttpResult, R"({"ret":0,"headimg_data":"x"})"));
         }},

        // ------------------------------------------------ cards, Taobao, RMB
        {"use_zerva_card", [] {
             // The three times are one apart, so a value taken from a neighbouring key would not
             // match what is expected for it.
             const auto r = decoded(answer(use_zerva_card::onHttpResult,
                 R"({"ret":0,"msg":"30 days","account":{"gold":"12","vip_valid_time":5000000000,"svip_valid_time":5000000001,)"
                 R"("vr_valid_time":5000000002,"level":3}})"));
             EXPECT_EQ(12, r.account().gold());
             EXPECT_EQ(kBeyond32, r.account().vip_valid_time());
             EXPECT_EQ(kBeyond32 + 2, r.account().vr_valid_time());
             EXPECT_EQ(3, r.account().level());
             expectRefused(answer(use_zerva_card::onHttpResult, R"({"ret":0,"account":[]})"));
         }},
        {"usephonecard_recharge", [] {
             const auto r = decoded(answer(usephonecard_recharge::onHttpResult,
                 R"({"ret":0,"heepay":{"ret_code":0,"bill_id":"B1","card_real_amt":50,"ret_msg":"ok"}})"));
             EXPECT_EQ(0, r.heepay().ret_code());
             // The amount is text even when sent as the number 50, while ret_code is a number.
             EXPECT_EQ("50", r.heepay().card_real_amt());
             EXPECT_FALSE(r.heepay().has_bill_status());
             expectRefused(answer(usephonecard_recharge::onHttpResult, R"({"ret":0,"heepay":5})"));
         }},
        {"get_recharge_taobao_icon", [] {
             const auto r = decoded(answer(get_recharge_taobao_icon::onHttpResult, R"({"ret":0,"tb_url":"http://tb/qr.png"})"));
             EXPECT_EQ("http://tb/qr.png", r.tb_url());
         }},
        {"get_rmb_payment_list", [] {
             const auto r = decoded(answer(get_rmb_payment_list::onHttpResult,
                 R"({"ret":0,"result":{"count":1,"page":1,"rows":12,"payments":[{"order_id":"r1","rmb":1990,)"
                 R"("payment_time":5000000000,"trade_no":"T","pay_channel":"alipay"}]}})"));
             EXPECT_EQ(kBeyond32, r.result().payments()[0].payment_time());
             EXPECT_EQ(1990, r.result().payments()[0].rmb());
             // The result is present but its list is null. The call must not be refused, and the
             // list reads as empty.
             const auto nothing = decoded(answer(get_rmb_payment_list::onHttpResult, R"({"ret":0,"result":{"payments":null}})"));
             EXPECT_TRUE(nothing.result().payments().empty());
             expectRefused(answer(get_rmb_payment_list::onHttpResult, R"({"ret":0,"result":{"payments":"x"}})"));
         }},
    };
}

// Holds no state of its own. Each row becomes a separate test whose body is the row's check, so a
// failure in one call does not hide the others.
class CallAnswer : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(CallAnswer, DecodesItsPayloadAndRefusesWrongShapes) { GetParam().check(); }

// ValuesIn copies the rows when the tests are registered, so the temporary vector may go away. The
// lambda makes the row's name the suffix of the test, which allows filtering for a single call.
INSTANTIATE_TEST_SUITE_P(EveryCall, CallAnswer, ::testing::ValuesIn(decodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// A row that is dropped by accident would otherwise go unnoticed. The number has to be raised
// together with the table when a call is added.
TEST(CallAnswerTable, CoversEveryCall) { EXPECT_EQ(45u, decodeCases().size()); }

// The router's parameter record of the region actions, as the home page
// items and deferred tasks hand it over.
TEST(RegionGameParams, ReadsRegionIdsOfEitherKindAndWritesThemAsNumbers) {
    // Parsed directly, without a result handler, so the outcome is a bool instead of the code -5.
    ptc::region_game_entity params;
    ASSERT_TRUE(params.parse(R"({"region_id": [3, "4"], "game_id": 12})"));
    EXPECT_EQ((std::vector<int32_t>{3, 4}), params.region_id());
    EXPECT_EQ(12, params.game_id());
    Json::Value text;
    ASSERT_TRUE(ptc::record::readJsonText(params.toJsonString(), text));
    // Compared as Json::Value because that comparison includes the kind: an id written as the text
    // "3" would not equal the number 3.
    EXPECT_EQ(Json::Value(3), text["region_id"][0]);
    EXPECT_EQ(Json::Value(4), text["region_id"][1]);
    EXPECT_EQ(Json::Value(12), text["game_id"]);
    // The same lone number that refuses a whole message list makes parse return false here.
    EXPECT_FALSE(params.parse(R"({"region_id": 3})"));
}

// An expired login reaches the sign-in road first and the caller still gets
// the answer.
TEST(CallAnswerExpiredLogin, OpensTheSignInRoadOnceAndStillCallsBack) {
    // Collects each message passed to the handler, so the comparison below covers both the text
    // and the number of times it was called.
    std::vector<std::string> expired;
    // The lambda refers to the local vector, so it must not stay installed after this test ends.
    ptc::setLoginExpiredHandler([&expired](const std::string& msg) { expired.push_back(msg); });
    const auto out = answer(ptc::purchase_chargepoint::onHttpResult, R"({"ret":-1024,"msg":"signed out"})");
    // Removed as soon as the answer is in and before the checks, so the handler neither outlives
    // the vector nor picks up calls made by other tests.
    ptc::setLoginExpiredHandler(nullptr);
    EXPECT_EQ(std::vector<std::string>{"signed out"}, expired);
    // decoded() also expects code 0: an expired login is an answer like any other to the caller,
    // with ret -1024 inside it and not a refusal.
    EXPECT_EQ(-1024, decoded(out).ret());
}

}  // namespace
