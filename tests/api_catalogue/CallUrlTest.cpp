// Every call of the catalogue, order and page schemas: the address its
// callers' request gives, and the query the web API receives for it, byte
// for byte (the HTTP client's own keys after it). Secrets in a query or an
// answer never reach the log.
#include "api/records/calls_catalogue.h"
#include "testing/Patience.h"
#include "api/records/calls_orders.h"
#include "api/records/calls_pages.h"

#include "api_support/WebApiTestSupport.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "core/UrlCodec.h"

namespace {

using namespace webapi_test;

constexpr char kSceneInfo[] = "%7B%22scene%22%3A%22RechargeScene%22%7D%0A";  // {"scene":"RechargeScene"}\n

struct UrlCase {
    std::string name;
    std::function<std::string()> url;
    std::function<void(bool& answered)> send;
    std::string query;  // after "/api.php?"
};
void PrintTo(const UrlCase& c, std::ostream* out) { *out << c.name; }

template <class Request>
UrlCase row(std::string name, Request request, std::string query) {
    UrlCase c;
    c.name = std::move(name);
    c.url = [request] { return request.url(); };
    c.send = [request](bool& answered) {
        request.send([&answered](int, const std::string&, auto*) { answered = true; }, HTTP_REQUEST_TIMEOUT);
    };
    c.query = std::move(query);
    return c;
}

template <class Request>
Request plain(const char* module, const char* action) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    return request;
}

std::vector<UrlCase> urlCases() {
    using namespace ptc;
    std::vector<UrlCase> cases;
    const std::string st = "&deviceid=dev-1&logintoken=tok-1";   // device before token
    const std::string ts = "&logintoken=tok-1&deviceid=dev-1";   // token before device

    // ---- catalogue and game detail
    {
        auto r = plain<gamecat_list::request>("Client", "gamecat_list");
        r.set_logintoken(kToken); r.set_deviceid(kDevice); r.set_version(1207);
        cases.push_back(row("gamecat_list", r, "m=Client&a=gamecat_list" + ts + "&version=1207"));
    }
    {
        auto r = plain<get_gamelist::request>("GameList", "game_cat");
        r.set_cat("12"); r.set_logintoken(kToken); r.set_deviceid(kDevice); r.set_ver(1207);
        cases.push_back(row("get_gamelist", r, "m=GameList&a=game_cat&cat=12" + ts + "&ver=1207"));
        r.set_a("mygames"); r.set_cat("8");
        cases.push_back(row("get_gamelist_own", r, "m=GameList&a=mygames&cat=8" + ts + "&ver=1207"));
    }
    {
        auto r = plain<get_gameinfo::request>("GameList", "game_info");
        r.set_gameid("1234");
        cases.push_back(row("get_gameinfo", r, "m=GameList&a=game_info&gameid=1234"));
        r.set_a("game_info_with_point"); r.set_logintoken(kToken); r.set_deviceid(kDevice);
        cases.push_back(row("get_gameinfo_with_point", r, "m=GameList&a=game_info_with_point&gameid=1234" + ts));
    }
    {
        auto r = plain<getCommentByGameDetail::request>("GameList", "get_game_comment_by_detail");
        r.set_game_id("1234"); r.set_logintoken(kToken); r.set_deviceid(kDevice);
        r.set_ver(1207); r.set_rows(6); r.set_page(1);
        cases.push_back(row("getCommentByGameDetail", r,
                            "m=GameList&a=get_game_comment_by_detail&game_id=1234" + ts + "&ver=1207&rows=6&page=1"));
    }
    {
        auto r = plain<getGameLastPlayUserList::request>("GameList", "get_recent_play");
        r.set_gameid("1234"); r.set_logintoken(kToken); r.set_deviceid(kDevice); r.set_ver(1207);
        cases.push_back(row("getGameLastPlayUserList", r, "m=GameList&a=get_recent_play&gameid=1234" + ts + "&ver=1207"));
    }
    {
        auto r = plain<FavoritesGameHttp::request>("GameList", "cancel_collect_game");
        r.set_game_id("1234"); r.set_logintoken(kToken); r.set_deviceid(kDevice);
        cases.push_back(row("FavoritesGameHttp", r, "m=GameList&a=cancel_collect_game&game_id=1234" + ts));
    }

    // ---- pay orders and the ban appeal
    {
        auto r = signedIn<getQQpayOrderInfo::request>("QPay", "get_pay_qrcode");
        r.set_price("19.90"); r.set_account_id("77"); r.set_chargepoint_id(7);
        r.set_odditional_info(kSceneInfo); r.set_is_phone(0);
        cases.push_back(row("getQQpayOrderInfo", r,
                            "m=QPay&a=get_pay_qrcode" + st + "&price=19.90&account_id=77&chargepoint_id=7"
                            "&odditional_info=" + kSceneInfo + "&is_phone=0"));
    }
    {
        auto r = signedIn<get_alipay_json::request>("payment", "get_alipay_json_v2");
        r.set_price("0.05"); r.set_chargepoint_id(12); r.set_user_coupon_id(3); r.set_to_account_id(99);
        r.set_odditional_info(kSceneInfo); r.set_is_phone(0);
        cases.push_back(row("get_alipay_json", r,
                            "m=payment&a=get_alipay_json_v2" + st + "&price=0.05&chargepoint_id=12&user_coupon_id=3"
                            "&to_account_id=99&odditional_info=" + kSceneInfo + "&is_phone=0"));
    }
    {
        // Without "m" the first key carries no "&"; the typed texts are encoded.
        AppealBanned::request r;
        r.set_a("appeal"); r.set_type(1); r.set_accountid("zerva fan&1"); r.set_tel("+86 123");
        r.set_reason("\xe6\x88\x91\xe6\xb2\xa1\xe6\x9c\x89\xe4\xbd\x9c\xe5\xbc\x8a\xe8\xaf\xb7\xe8\xa7\xa3\xe5\xb0\x81");
        cases.push_back(row("AppealBanned", r,
                            "a=appeal&type=1&accountid=zerva%20fan%261&tel=%2B86%20123"
                            "&reason=%E6%88%91%E6%B2%A1%E6%9C%89%E4%BD%9C%E5%BC%8A%E8%AF%B7%E8%A7%A3%E5%B0%81"));
    }
    {
        // The in-game dialog's order: no friend, no scene, no is_phone.
        auto r = signedIn<get_wxpay::request>("WxPay", "get_pay_qrcode");
        r.set_price("10.00"); r.set_account_id("77"); r.set_chargepoint_id(12); r.set_user_coupon_id(5);
        cases.push_back(row("get_wxpay", r,
                            "m=WxPay&a=get_pay_qrcode" + st + "&price=10.00&account_id=77&chargepoint_id=12"
                            "&user_coupon_id=5"));
    }
    {
        auto r = signedIn<get_order_data::request>("payment", "get_order_status");
        r.set_order_id("ZV2026122100001");
        cases.push_back(row("get_order_data", r, "m=payment&a=get_order_status" + st + "&order_id=ZV2026122100001"));
    }
    cases.push_back(row("get_phonecard_paytype_list",
                        signedIn<get_phonecard_paytype_list::request>("payment", "get_payment_info_ex_for20"),
                        "m=payment&a=get_payment_info_ex_for20" + st));

    // ---- played, liked and ranked games
    {
        auto r = plain<get_played_list::request>("GameList", "played_games");
        r.set_logintoken(kToken); r.set_deviceid(kDevice);
        cases.push_back(row("get_played_list", r, "m=GameList&a=played_games" + ts));
        auto l = plain<get_like_list::request>("GameList", "guess_u_like");
        l.set_logintoken(kToken); l.set_deviceid(kDevice);
        cases.push_back(row("get_like_list", l, "m=GameList&a=guess_u_like" + ts));
        auto k = plain<get_ranklist::request>("RankList", "get_ranklist_by_game_id_V20");
        k.set_game_id("1234"); k.set_logintoken(kToken); k.set_deviceid(kDevice);
        cases.push_back(row("get_ranklist", k, "m=RankList&a=get_ranklist_by_game_id_V20&game_id=1234" + ts));
    }

    // ---- search
    cases.push_back(row("hotplay", signedIn<hotplay::request>("GameSearch", "people_played"),
                        "m=GameSearch&a=people_played" + st));
    cases.push_back(row("hotsearch", signedIn<hotsearch::request>("GameSearch", "tag_searched"),
                        "m=GameSearch&a=tag_searched" + st));
    cases.push_back(row("searchgames", signedIn<searchgames::request>("GameSearch", "data"),
                        "m=GameSearch&a=data" + st));
    {
        auto r = signedIn<hotsearchreport::request>("GameSearch", "report_search");
        r.set_gameid("1234");
        cases.push_back(row("hotsearchreport_hot_list", r, "m=GameSearch&a=report_search" + st + "&gameid=1234"));
        r.set_keyword("two words");
        cases.push_back(row("hotsearchreport", r,
                            "m=GameSearch&a=report_search" + st + "&gameid=1234&keyword=two%20words"));
    }

    // ---- home page and tasks
    {
        auto r = plain<homepage_content::request>("Banner", "index");
        r.set_pid("zerva_test"); r.set_ver(1207); r.set_deviceid(kDevice); r.set_logintoken(kToken);
        cases.push_back(row("homepage_content", r, "m=Banner&a=index&pid=zerva_test&ver=1207" + st));
    }
    {
        auto r = signedIn<tasklist::request>("Task", "get_task_list");
        r.set_pid("zerva_test"); r.set_version(1207);
        cases.push_back(row("tasklist", r, "m=Task&a=get_task_list" + st + "&pid=zerva_test&version=1207"));
    }

    // ---- VIP charge points and payment histories
    {
        auto r = signedIn<get_buyvip_chargepoints::request>("money", "svip_vip_chargepoints");
        r.set_ver(0);
        cases.push_back(row("get_buyvip_chargepoints", r, "m=money&a=svip_vip_chargepoints" + st + "&ver=0"));
        auto c = signedIn<get_coin_payment_list::request>("money", "coin_payment_list");
        c.set_rows(12); c.set_page(2);
        cases.push_back(row("get_coin_payment_list", c, "m=money&a=coin_payment_list" + st + "&rows=12&page=2"));
        auto d = signedIn<get_card_payment_list::request>("money", "card_payment_list");
        d.set_rows(12); d.set_page(1);
        cases.push_back(row("get_card_payment_list", d, "m=money&a=card_payment_list" + st + "&rows=12&page=1"));
        auto h = signedIn<GetActivityHistoryList::request>(GetActivityHistoryList::kModule,
                                                           GetActivityHistoryList::kAction);
        h.set_rows(12); h.set_page(3);
        cases.push_back(row("GetActivityHistoryList", h, "m=record&a=activity_record" + st + "&rows=12&page=3"));
    }

    // ---- profile edits (free text arrives encoded by the caller)
    {
        auto r = signedIn<changegenderbirthday::request>("User", "set_account_info");
        r.set_gender("0"); r.set_birthday("1990-03-09");
        cases.push_back(row("changegenderbirthday", r,
                            "m=User&a=set_account_info" + st + "&gender=0&birthday=1990-03-09"));
        auto m = signedIn<changemotto::request>("user", "set_account_info");
        m.set_motto(UrlCodec::urlEncode("hi there!"));
        cases.push_back(row("changemotto", m, "m=user&a=set_account_info" + st + "&motto=hi%20there%21"));
        auto n = signedIn<changenickname::request>("Client", "modify_nick_name");
        n.set_nick_name(UrlCodec::urlEncode("\xe4\xb8\xad\xe6\x96\x87"));
        cases.push_back(row("changenickname", n, "m=Client&a=modify_nick_name" + st + "&nick_name=%E4%B8%AD%E6%96%87"));
        cases.push_back(row("changenicknamenum", signedIn<changenicknamenum::request>("User", "get_user_action_info"),
                            "m=User&a=get_user_action_info" + st));
    }

    // ---- messages, devices and the FAQ
    {
        auto r = signedIn<get_messagelist::request>("Message", "msg_list");
        r.set_rows(7); r.set_page(1);
        cases.push_back(row("get_messagelist", r, "m=Message&a=msg_list" + st + "&rows=7&page=1"));
        auto o = signedIn<set_read_message::request>("Message", "read_msg");
        o.set_msgid(5); o.set_msgtype(2);
        cases.push_back(row("set_read_message_opened", o, "m=Message&a=read_msg" + st + "&msgid=5&msgtype=2"));
        o.set_isclick(1);
        cases.push_back(row("set_read_message", o, "m=Message&a=read_msg" + st + "&msgid=5&msgtype=2&isclick=1"));
    }
    cases.push_back(row("device_list", signedIn<device_list::request>("Client", "device_list"),
                        "m=Client&a=device_list" + st));
    {
        auto r = signedIn<faqlist::request>("Question", "get_all_question_v20");
        r.set_pid("zerva_test");
        cases.push_back(row("faqlist", r, "m=Question&a=get_all_question_v20" + st + "&pid=zerva_test"));
        auto u = signedIn<faqisuseful::request>("question", "is_useful_v20");
        u.set_question_id(31); u.set_is_useful(2);
        cases.push_back(row("faqisuseful", u, "m=question&a=is_useful_v20" + st + "&question_id=31&is_useful=2"));
    }

    // ---- purchase
    {
        auto r = signedIn<purchase_chargepoint::request>("money", "purchase");
        r.set_chargepointid(12); r.set_money("gold"); r.set_user_coupon_id(4); r.set_odditional_info(kSceneInfo);
        cases.push_back(row("purchase_chargepoint", r,
                            "m=money&a=purchase" + st + "&chargepointid=12&money=gold&user_coupon_id=4"
                            "&odditional_info=" + kSceneInfo));
        auto g = signedIn<purchase_chargepoint::request>("money", "purchase");
        g.set_chargepointid(12); g.set_money("gold"); g.set_buy_type("try"); g.set_to_account_id(99);
        g.set_odditional_info(kSceneInfo);
        cases.push_back(row("purchase_chargepoint_trial_gift", g,
                            "m=money&a=purchase" + st + "&chargepointid=12&money=gold&buy_type=try&to_account_id=99"
                            "&odditional_info=" + kSceneInfo));
    }

    // ---- regions, speed report, spectate series
    {
        auto r = signedIn<region_list::request>("Client", "region_list");
        r.set_province_id(""); r.set_isp_id("");
        cases.push_back(row("region_list", r, "m=Client&a=region_list" + st + "&province_id=&isp_id="));
        report_region_speed::request s = plain<report_region_speed::request>("Anony", "report");
        s.set_deviceid(kDevice); s.set_region_id(3); s.set_kbps(-1); s.set_ping(25); s.set_stsip("10.0.0.5");
        s.set_stsport("8081"); s.set_type("nettest"); s.set_province_id(""); s.set_isp_id("");
        cases.push_back(row("report_region_speed", s,
                            "m=Anony&a=report&deviceid=dev-1&region_id=3&kbps=-1&ping=25&stsip=10.0.0.5"
                            "&stsport=8081&type=nettest&province_id=&isp_id="));
        cases.push_back(row("get_observe_series", signedIn<get_observe_series::request>("setting", "peek_setting"),
                            "m=setting&a=peek_setting" + st));
    }

    // ---- tasks and head pictures
    {
        auto r = signedIn<taskreward::request>("Task", "get_task_reward");
        r.set_task_id("17"); r.set_version(1207);
        cases.push_back(row("taskreward", r, "m=Task&a=get_task_reward" + st + "&task_id=17&version=1207"));
        auto v = signedIn<taskviewed::request>("Task", "view_task_list");
        v.set_task_type(2);
        cases.push_back(row("taskviewed", v, "m=Task&a=view_task_list" + st + "&task_type=2"));
        cases.push_back(row("headlist", signedIn<headlist::request>("User", "get_header_image"),
                            "m=User&a=get_header_image" + st));
    }

    // ---- exchange codes, phone cards, Taobao picture, RMB history
    {
        auto r = signedIn<use_zerva_card::request>("money", "use_card");
        r.set_card("ABCD-1234 efgh+5");
        cases.push_back(row("use_zerva_card", r, "m=money&a=use_card" + st + "&card=ABCD-1234%20efgh%2B5"));
        auto p = signedIn<usephonecard_recharge::request>("HeePay", "requesthee");
        p.set_card_type(14); p.set_price(50); p.set_card_num("123456789012345"); p.set_card_sec("12345 67890&12345678");
        cases.push_back(row("usephonecard_recharge", p,
                            "m=HeePay&a=requesthee" + st + "&card_type=14&price=50&card_num=123456789012345"
                            "&card_sec=12345%2067890%2612345678"));
        cases.push_back(row("get_recharge_taobao_icon",
                            signedIn<get_recharge_taobao_icon::request>("User", "get_bonus_taobao"),
                            "m=User&a=get_bonus_taobao" + st));
        auto h = signedIn<get_rmb_payment_list::request>("money", "rmb_payment_list");
        h.set_rows(12); h.set_page(1);
        cases.push_back(row("get_rmb_payment_list", h, "m=money&a=rmb_payment_list" + st + "&rows=12&page=1"));
    }
    return cases;
}

class CallUrl : public ::testing::TestWithParam<UrlCase>, protected WebApiSession {
protected:
    void SetUp() override { setUp(ProfileKeys::SignedIn); }
    void TearDown() override { tearDown(); }
};

TEST_P(CallUrl, IsWrittenInKeyOrderAndReachesTheServerByteForByte) {
    const UrlCase& c = GetParam();
    EXPECT_EQ(base() + c.query, c.url());

    bool answered = false;
    c.send(answered);
    ASSERT_TRUE(api.waitForQueries(1, cocos2d::testing::kPatience));
    EXPECT_EQ(c.query + commonSuffix(), api.queries()[0]);
    EXPECT_TRUE(pumpUntil([&] { return answered; }));
}

INSTANTIATE_TEST_SUITE_P(EveryCall, CallUrl, ::testing::ValuesIn(urlCases()),
                         [](const ::testing::TestParamInfo<UrlCase>& info) { return info.param.name; });

TEST(CallUrlTable, CoversEveryCall) {
    std::vector<std::string> names;
    for (const UrlCase& c : urlCases()) names.push_back(c.name);
    const char* calls[] = {
        "gamecat_list", "get_gamelist", "get_gameinfo", "getCommentByGameDetail", "getGameLastPlayUserList",
        "FavoritesGameHttp", "getQQpayOrderInfo", "get_alipay_json", "AppealBanned", "get_wxpay", "get_order_data",
        "get_phonecard_paytype_list", "get_played_list", "get_like_list", "get_ranklist", "hotplay", "hotsearch",
        "searchgames", "hotsearchreport", "homepage_content", "tasklist", "get_buyvip_chargepoints",
        "get_coin_payment_list", "get_card_payment_list", "GetActivityHistoryList", "changegenderbirthday",
        "changemotto", "changenickname", "changenicknamenum", "get_messagelist", "device_list", "faqlist",
        "faqisuseful", "purchase_chargepoint", "region_list", "report_region_speed", "get_observe_series",
        "set_read_message", "taskreward", "taskviewed", "headlist", "use_zerva_card", "usephonecard_recharge",
        "get_recharge_taobao_icon", "get_rmb_payment_list",
    };
    EXPECT_EQ(45u, std::size(calls));
    for (const char* call : calls) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), call)) << call << " has no address case";
    }
}

// ------------------------------------------------------------------ secrets

class CallSecrets : public SignedInWebApiFixture {
protected:

    void expectNotLogged(const LogCapture& log, const std::vector<std::string>& secrets) {
        bool sawRequest = false;
        for (const std::string& line : log.lines()) {
            if (line.rfind("HTTPGET:", 0) == 0) sawRequest = true;
            for (const std::string& secret : secrets) EXPECT_EQ(std::string::npos, line.find(secret)) << line;
        }
        EXPECT_TRUE(sawRequest);
    }
};

TEST_F(CallSecrets, CardCodesPasswordsAndTokensStayOutOfTheLog) {
    LogCapture log;
    api.answer("money", "use_card", webapitest::WebApiTestServer::success());
    api.answer("HeePay", "requesthee", webapitest::WebApiTestServer::success());
    auto code = signedIn<ptc::use_zerva_card::request>("money", "use_card");
    code.set_card("QWER7788TYUI9900");
    auto phone = signedIn<ptc::usephonecard_recharge::request>("HeePay", "requesthee");
    phone.set_card_type(13);
    phone.set_price(100);
    phone.set_card_num("98765432109876543");
    phone.set_card_sec("SECRETPW123456789X");

    Outcome<ptc::use_zerva_card::response> first;
    Outcome<ptc::usephonecard_recharge::response> second;
    code.send(first.callback(), HTTP_REQUEST_TIMEOUT);
    phone.send(second.callback(), HTTP_REQUEST_TIMEOUT);
    ASSERT_TRUE(pumpUntil([&] { return first.called && second.called; }));
    EXPECT_EQ(0, first.code);
    EXPECT_EQ(0, second.code);
    expectNotLogged(log, {"QWER7788TYUI9900", "98765432109876543", "SECRETPW123456789X", kToken});
}

TEST_F(CallSecrets, CardHistoryAnswerIsLoggedWithItsCodeOnly) {
    LogCapture log;
    api.answer("money", "card_payment_list",
               webapitest::WebApiTestServer::success(
                   R"("result":{"count":1,"page":1,"rows":12,"payments":[{"card_pass":"pw-6655","card_id":"c-1"}]})"));
    auto request = signedIn<ptc::get_card_payment_list::request>("money", "card_payment_list");
    request.set_rows(12);
    request.set_page(1);
    Outcome<ptc::get_card_payment_list::response> outcome;
    request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    ASSERT_TRUE(outcome.response);
    ASSERT_EQ(1u, outcome.response->result().payments().size());
    EXPECT_EQ("pw-6655", outcome.response->result().payments()[0].card_pass());

    bool sawResult = false;
    for (const std::string& line : log.lines()) {
        if (line.rfind("HTTPGETRESULT:", 0) == 0) {
            sawResult = true;
            EXPECT_EQ("HTTPGETRESULT:0", line);
        }
    }
    EXPECT_TRUE(sawResult);
    expectNotLogged(log, {"pw-6655"});
}

}  // namespace
