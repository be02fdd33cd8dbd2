// The hand-written fills beside the generated calls: password rules and
// digests, the version check's verdict, the statistics and device reports,
// and the charge-point price lookup.
#include "api_support/WebApiTestSupport.h"
#include "testing/Patience.h"

#include "api/account/AccountRequests.h"
#include "api/account/ChargepointPriceLookup.h"
#include "api/account/ClientVersionCheck.h"
#include "api/account/PartnerOrder.h"
#include "api/account/StatisticsReports.h"
#include "base/CCUserDefault.h"
#include "core/MD5.h"
#include "core/MyUser.h"

#include <array>
#include <string>
#include <vector>

namespace {

using namespace webapi_test;
using ptc::AccountRequests;
using webapitest::WebApiTestServer;

TEST(AccountPassword, RulesJudgeTheTypedTextWithoutBlanks) {
    using Check = AccountRequests::PasswordCheck;
    struct Row {
        std::string typed;
        Check expected;
    };
    const Row rows[] = {
        {"abcde", Check::TooShort},
        {"ab c de", Check::TooShort},
        {"abcdef", Check::Ok},
        {std::string(18, '~'), Check::Ok},
        {std::string(19, 'a'), Check::TooLong},
        {"!bcdefgh", Check::Ok},
        {"abc\tdef", Check::BadCharacter},
        {"abc\xe4\xb8\xad" "d", Check::BadCharacter},
    };
    for (const Row& row : rows) EXPECT_EQ(row.expected, AccountRequests::checkNewPassword(row.typed)) << row.typed;
    EXPECT_STREQ("register_setpwd_tips", AccountRequests::passwordTipKey(Check::TooShort));
    EXPECT_STREQ("password_too_long_tips", AccountRequests::passwordTipKey(Check::TooLong));
    EXPECT_STREQ("set_pwdparams_tips4", AccountRequests::passwordTipKey(Check::BadCharacter));
    EXPECT_STREQ("", AccountRequests::passwordTipKey(Check::Ok));

    // The server compares the digest of the blank-free text.
    EXPECT_EQ(MD5::hexDigest("abcdef"), AccountRequests::passwordDigest("ab cd ef"));
    EXPECT_EQ("e80b5017098950fc58aad83c8c14978e", AccountRequests::passwordDigest("abcdef"));
    EXPECT_TRUE(AccountRequests::isCodeComplete("12 34"));
    EXPECT_FALSE(AccountRequests::isCodeComplete("123"));
    EXPECT_FALSE(AccountRequests::isCodeComplete("12345"));
}

TEST(AccountPassword, AccountNamesAndPhoneNumbers) {
    EXPECT_EQ("138", AccountRequests::accountName("138", "a@x.cn", 57));
    EXPECT_EQ("a@x.cn", AccountRequests::accountName("", "a@x.cn", 57));
    EXPECT_EQ("57", AccountRequests::accountName("", "", 57));
    EXPECT_EQ("86-13800000000", AccountRequests::phoneNumber("86", "138 0000 0000"));
    EXPECT_EQ("13800000000", AccountRequests::phoneNumber("", "138 0000 0000"));

    // A reset carries no login token and no invitation; a registration
    // without a kept WeChat id carries no union id; a binding step without a
    // password field sends no password.
    AccountRequests::Registration values;
    values.mode = AccountRequests::RegisterMode::ForgotPassword;
    values.loginToken = "tok";
    values.typedInviteCode = "X";
    values.typedPassword = "abcdef";
    const auto reset = AccountRequests::registration(values);
    EXPECT_FALSE(reset.has_logintoken());
    EXPECT_FALSE(reset.has_invite_code());
    EXPECT_EQ(1, reset.is_login());
    values.mode = AccountRequests::RegisterMode::Bind;
    values.typedPassword.reset();
    values.typedInviteCode = "  ";
    const auto bind = AccountRequests::registration(values);
    EXPECT_EQ("tok", bind.logintoken());
    EXPECT_FALSE(bind.has_password());
    EXPECT_FALSE(bind.has_invite_code());
    EXPECT_FALSE(bind.has_unionid());
    EXPECT_FALSE(bind.has_pid());
}

// A password field handed over empty sends no password key, whoever calls
// the builder; never the digest of the empty text.
TEST(AccountPassword, AnEmptyPasswordSendsNoPasswordKey) {
    AccountRequests::Registration values;
    values.mode = AccountRequests::RegisterMode::Register;
    for (const char* typed : {"", "   "}) {
        SCOPED_TRACE(std::string("typed \"") + typed + "\"");
        values.typedPassword = std::string(typed);
        const auto request = AccountRequests::registration(values);
        EXPECT_FALSE(request.has_password()) << request.password();
    }
    values.typedPassword = std::string("abcdef");
    EXPECT_EQ(AccountRequests::registration(values).password(), "e80b5017098950fc58aad83c8c14978e");
}

ptc::updateinfo::response versionAnswer(const std::string& body) {
    ptc::updateinfo::response answer;
    EXPECT_TRUE(answer.parse(body)) << body;
    return answer;
}

TEST(ClientVersionCheck, DecidesOnTheLatestVersionOfTheChannel) {
    using Outcome = ptc::ClientVersionCheck::Outcome;
    struct Row {
        const char* body;
        int network;
        Outcome outcome;
        bool available;
        bool forced;
        bool download;
    };
    const Row rows[] = {
        {R"({"ret":0,"ver":{"latest":{"ver":57}}})", 1, Outcome::Checked, false, false, false},
        {R"({"ret":0,"ver":{"latest":{"ver":56}}})", 1, Outcome::Checked, false, false, false},
        {R"({"ret":0,"ver":{"latest":{"ver":58,"force_update":1,"url":"u"}}})", 1, Outcome::Checked, true, false, true},
        {R"({"ret":0,"ver":{"latest":{"ver":58,"force_update":2,"url":"u"}}})", 1, Outcome::Checked, true, true, true},
        {R"({"ret":0,"ver":{"store":1,"latest":{"ver":58,"url":"u"}}})", 1, Outcome::Checked, true, false, false},
        {R"({"ret":0,"ver":{"latest":{"ver":58,"url":"u"}}})", 0, Outcome::Checked, true, false, false},
        {R"({"ret":0,"ver":{"latest":{"ver":58,"url":"u"}}})", 3, Outcome::Checked, true, false, false},
        {R"({"ret":0})", 1, Outcome::Checked, false, false, false},
        {R"({"ret":3,"ver":{"latest":{"ver":58}}})", 1, Outcome::Refused, false, false, false},
    };
    for (const Row& row : rows) {
        const auto answer = versionAnswer(row.body);
        const auto decision = ptc::ClientVersionCheck::decide(0, &answer, 57, row.network);
        EXPECT_EQ(row.outcome, decision.outcome) << row.body;
        EXPECT_EQ(row.available, decision.updateAvailable) << row.body;
        EXPECT_EQ(row.forced, decision.forced) << row.body;
        EXPECT_EQ(row.download, decision.startDownload) << row.body << " network " << row.network;
        if (row.available) {
            EXPECT_EQ("u", decision.downloadUrl);
        }
    }
    EXPECT_EQ(Outcome::Failed, ptc::ClientVersionCheck::decide(-5, nullptr, 57, 1).outcome);
    EXPECT_EQ(Outcome::Failed, ptc::ClientVersionCheck::decide(7, nullptr, 57, 1).outcome);
}

TEST(ClientVersionCheck, TheUpdateSceneRechecksUnlessTheKeptAnswerNamesTheSameNewerVersion) {
    const auto newer = versionAnswer(R"({"ret":0,"ver":{"latest":{"ver":58}}})");
    const auto newest = versionAnswer(R"({"ret":0,"ver":{"latest":{"ver":59}}})");
    const auto same = versionAnswer(R"({"ret":0,"ver":{"latest":{"ver":57}}})");
    const auto noVer = versionAnswer(R"({"ret":0})");
    EXPECT_FALSE(ptc::ClientVersionCheck::sceneNeedsRecheck(0, &newer, &newer, 57));
    EXPECT_TRUE(ptc::ClientVersionCheck::sceneNeedsRecheck(0, &newest, &newer, 57));
    EXPECT_TRUE(ptc::ClientVersionCheck::sceneNeedsRecheck(0, &newer, nullptr, 57));
    EXPECT_TRUE(ptc::ClientVersionCheck::sceneNeedsRecheck(0, &same, &same, 57));
    EXPECT_FALSE(ptc::ClientVersionCheck::sceneNeedsRecheck(0, &noVer, &newer, 57));
    EXPECT_FALSE(ptc::ClientVersionCheck::sceneNeedsRecheck(7, nullptr, &newer, 57));
}

TEST(StatisticsReports, ActionRecordsCountTheirStepsAndLimit) {
    ptc::StatisticsReports::Identity signedOut{kDevice, "", 57, 2, 0};
    int limit = ptc::StatisticsReports::kLimitStepEnd;
    const auto first = ptc::StatisticsReports::actionRequest(1, 12, "", signedOut, limit);
    EXPECT_EQ("m=record&a=action_record&deviceid=dev-1&logintoken=&action_step=1&open_time=2&action_id=12&ver=57",
              queryOf(first.url()));

    ptc::StatisticsReports::Identity signedIn{kDevice, kToken, 57, 2, 57};
    limit = 1;
    const auto withContent = ptc::StatisticsReports::actionRequest(3, 85, "url=a b", signedIn, limit);
    EXPECT_EQ("m=record&a=action_record&deviceid=dev-1&logintoken=tok-1&action_step=3&open_time=2&action_id=85"
              "&action_content=url%3Da%20b&limit_step=2&ver=57&account_id=57",
              queryOf(withContent.url()));
    EXPECT_EQ(2, limit);
    limit = 99;
    EXPECT_EQ(100, ptc::StatisticsReports::actionRequest(4, 1, "", signedIn, limit).limit_step());
    EXPECT_FALSE(ptc::StatisticsReports::actionRequest(5, 1, "", signedIn, limit).has_limit_step());
    EXPECT_EQ(100, limit);
}

TEST(StatisticsReports, DeviceControllerAndCheatReports) {
    EXPECT_EQ("m=Anony&a=report&deviceid=dev-1&type=hwinfo&model=Windows&hardware=Windows&product=Windows"
              "&display=Windows&manu=Windows&ua=Windows&cpucores=4&camera=0&avcdec=Windows",
              queryOf(ptc::StatisticsReports::hardwareRequest(kDevice, 4, "Windows").url()));

    const std::array<std::string, 4> slots{"Pad One", "", "", ""};
    EXPECT_FALSE(ptc::StatisticsReports::joystickRequest(0, kDevice, kToken, 57, "1.5.7", "zerva_test", slots));
    EXPECT_FALSE(ptc::StatisticsReports::joystickRequest(57, kDevice, "", 57, "1.5.7", "zerva_test", slots));
    const auto joystick = ptc::StatisticsReports::joystickRequest(57, kDevice, kToken, 57, "1.5.7", "zerva_test", slots);
    ASSERT_TRUE(joystick);
    EXPECT_EQ("m=Anony&a=accept_client_result&device_uuid=dev-1&logintoken=tok-1&client_ver=57&client_name=1.5.7"
              "&client_pid=zerva_test&p1=Pad%20One&p2=&p3=&p4=&desc=",
              queryOf(joystick->url()));

    EXPECT_EQ(1, ptc::StatisticsReports::cheatCheckRequest(kDevice, kToken, true).is_check());
    EXPECT_EQ(0, ptc::StatisticsReports::cheatCheckRequest(kDevice, kToken, false).is_check());
}

TEST(PartnerOrder, ChargepointPriceAndCouponRules) {
    const ptc::PartnerOrder::Caller caller{kDevice, kToken, 57, "zerva_pindrel", R"({"s":1})"};
    struct Row {
        int chargepointId;
        int rmb;
        int coupon;
        std::string expected;  // the keys after pay_channel
        std::string priceAfter;
    };
    const Row rows[] = {
        {12, 600, 0, "&chargepoint_id=12&price=6.00", "6.00"},
        {12, 1, 7, "&chargepoint_id=12&price=0.01&user_coupon_id=7", "0.01"},
        {12, 0, -1, "&chargepoint_id=12", "3.50"},
        {-1, 600, 0, "&price=3.50", "3.50"},
        // Beyond what a float holds to the cent.
        {12, 1677721599, 0, "&chargepoint_id=12&price=16777215.99", "16777215.99"},
    };
    for (const Row& row : rows) {
        ptc::chargepoint_entity point;
        point.set_chargepoint_id(row.chargepointId);
        point.set_rmb(row.rmb);
        point.set_user_coupon_id(row.coupon);
        std::string price = "3.50";
        const auto request = ptc::PartnerOrder::forChargepoint(point, price, caller);
        EXPECT_EQ("m=payment&a=get_order_data&deviceid=dev-1&logintoken=tok-1&account_id=57&pay_channel=zerva_pindrel" +
                      row.expected + "&odditional_info=%7B%22s%22%3A1%7D",
                  queryOf(request.url()))
            << row.chargepointId << "/" << row.rmb;
        EXPECT_EQ(row.priceAfter, price);
    }
    const auto google = ptc::PartnerOrder::forGooglePlay("gp.60", caller);
    EXPECT_TRUE(google.has_code());
    EXPECT_FALSE(google.has_chargepoint_id() || google.has_price() || google.has_user_coupon_id());
    ptc::chargepoint_entity withCoupon;
    withCoupon.set_user_coupon_id(7);
    EXPECT_EQ("m=Kalvento&a=get_wxapp_info&deviceid=dev-1&logintoken=tok-1&pid=zerva_pindrel&user_coupon_id=7",
              queryOf(ptc::PartnerOrder::kalventoKeys(withCoupon, caller).url()));
    EXPECT_EQ("m=Vorbatv&a=get_vorbatvapp_info&deviceid=dev-1&logintoken=tok-1&pid=zerva_pindrel",
              queryOf(ptc::PartnerOrder::vorbatvKeys(ptc::chargepoint_entity(), caller).url()));

    ptc::Get_Order_Data::response answer;
    ASSERT_TRUE(answer.parse(R"({"ret":0,"pay_data":{"pay_config":{"kalvento":{"order_id":"k"},)"
                             R"("vorbatv":{"order_id":"v"},"googleplay":{"order_id":"g"}}}})"));
    const auto& config = answer.pay_data().pay_config();
    EXPECT_EQ("k", ptc::PartnerOrder::orderOfChannel(config, "zerva_kalvento")->order_id());
    EXPECT_EQ("v", ptc::PartnerOrder::orderOfChannel(config, "vorbatv_tv")->order_id());
    EXPECT_EQ("g", ptc::PartnerOrder::orderOfChannel(config, "googleplay")->order_id());
    EXPECT_EQ(nullptr, ptc::PartnerOrder::orderOfChannel(config, "zerva_official"));
}

using AccountReportsEndToEnd = WebApiFixture;

TEST_F(AccountReportsEndToEnd, ActionReportsCarryTheSequenceAndTheStoredLimitStep) {
    api.answer("record", "action_record", WebApiTestServer::success());
    MyUser::setAccountId(4242);
    cocos2d::UserDefault::getInstance()->deleteValueForKey("UserPreFile_LimitStepCount_4242");
    const int before = ptc::StatisticsReports::reportsSent();
    ASSERT_NE(nullptr, ptc::StatisticsReports::reportAction(7));
    ASSERT_NE(nullptr, ptc::StatisticsReports::reportAction(8, "a b"));
    ASSERT_TRUE(api.waitForQueries(2, cocos2d::testing::kPatience));
    // The two transfers run side by side, so the server may see them in either
    // order; each report is found by its action.
    const auto queries = api.queries();
    ASSERT_EQ(2u, queries.size());
    const bool inOrder = queries[0].find("&action_id=7&") != std::string::npos;
    const std::string& first = queries[inOrder ? 0 : 1];
    const std::string& second = queries[inOrder ? 1 : 0];
    EXPECT_NE(std::string::npos, first.find("&action_step=" + std::to_string(before + 1) + "&"));
    EXPECT_NE(std::string::npos, first.find("&action_id=7&limit_step=2&"));
    EXPECT_NE(std::string::npos, second.find("&action_id=8&action_content=a%20b&limit_step=3&"));
    EXPECT_NE(std::string::npos, second.find("&account_id=4242"));
    EXPECT_EQ(3, cocos2d::UserDefault::getInstance()->getIntegerForKey("UserPreFile_LimitStepCount_4242", 0));
    MyUser::setAccountId(0);
}

TEST_F(AccountReportsEndToEnd, PriceLookupCompletesOnlyOnSuccess) {
    struct Seen {
        int calls = 0;
        int price = 0;
        std::string name;
        std::vector<std::string> failures;
    } seen;
    auto done = [&](int price, const std::string& name) {
        ++seen.calls;
        seen.price = price;
        seen.name = name;
    };
    auto failed = [&](const std::string& text) { seen.failures.push_back(text); };

    api.answerOnce("payment", "get_rmb_by_chargepoint_id",
                   WebApiTestServer::success(R"("data":{"rmb":600,"name":"60 coins"})"));
    api.answerOnce("payment", "get_rmb_by_chargepoint_id", WebApiTestServer::success());
    api.answerOnce("payment", "get_rmb_by_chargepoint_id", R"({"ret":3,"msg":"sold out"})");
    api.answerOnce("payment", "get_rmb_by_chargepoint_id", R"({"ret":100000005,"msg":"banned"})");

    ptc::ChargepointPriceLookup::lookup(12, done, failed);
    ASSERT_TRUE(pumpUntil([&] { return seen.calls == 1; }));
    EXPECT_EQ(600, seen.price);
    EXPECT_EQ("60 coins", seen.name);
    EXPECT_NE(std::string::npos, api.queries()[0].find("&chargepoint_id=12&pid="));

    ptc::ChargepointPriceLookup::lookup(12, done, failed);
    ASSERT_TRUE(pumpUntil([&] { return seen.calls == 2; }));
    EXPECT_EQ(-1, seen.price);
    EXPECT_EQ("", seen.name);

    ptc::ChargepointPriceLookup::lookup(12, done, failed);
    ASSERT_TRUE(pumpUntil([&] { return seen.failures.size() == 1; }));
    EXPECT_EQ("sold out(3)", seen.failures[0]);

    // The banned answer completes nothing, so only its log line shows that it
    // was handled; stopping the server before that would fail its transfer too.
    LogCapture log;
    ptc::ChargepointPriceLookup::lookup(12, done, failed);
    ASSERT_TRUE(api.waitForQueries(4, cocos2d::testing::kPatience));
    ASSERT_TRUE(pumpUntil([&] {
        for (const std::string& line : log.lines()) {
            if (line.rfind("HTTPGETRESULT:", 0) == 0 && line.find("\"banned\"") != std::string::npos) return true;
        }
        return false;
    }));
    api.stop();
    ptc::ChargepointPriceLookup::lookup(12, done, failed);
    ASSERT_TRUE(pumpUntil([&] { return seen.failures.size() == 2; }));
    EXPECT_EQ(2, seen.calls);  // the banned answer and the failed transfer completed nothing
    EXPECT_FALSE(seen.failures[1].empty());
}

}  // namespace
