// The hand-written helpers beside the calls: the statistics switch, the
// server choice and its report, the messaging sign-in, the HEVC check, the
// ninja team and the payment prices.
#include "SocialTestSupport.h"

#include "api/social/AnalyticsSwitch.h"
#include "api/social/HevcCheck.h"
#include "api/social/ImSignIn.h"
#include "api/social/NinjaSoulPurchase.h"
#include "api/social/NinjaTeamWriter.h"
#include "api/social/PaymentPrice.h"
#include "api/social/SelectServerReport.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCUserDefault.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace webapi_test;
using namespace social_test;

// ------------------------------------------------------ statistics switch

TEST(AnalyticsSwitch, OnlyASuccessfulAnswerWithRetZeroSwitchesStatisticsOff) {
    struct Row {
        int code;
        const char* body;  // nullptr: no response
        bool allowed;
    };
    const Row rows[] = {
        {0, R"({"ret":0})", false},  {0, R"({"ret":1})", true},   {0, R"({"ret":-1})", true},
        {0, R"({"ret":-1024})", true}, {0, R"({"msg":"x"})", true}, {7, nullptr, true}, {-5, nullptr, true},
    };
    for (const Row& row : rows) {
        ptc::AnalyticsSwitch::resetForTesting();
        ptc::GetCanReportZervaAnalytics::response answer;
        if (row.body) {
            ASSERT_TRUE(answer.parse(row.body));
        }
        ptc::AnalyticsSwitch::apply(row.code, row.body ? &answer : nullptr);
        EXPECT_EQ(row.allowed, ptc::AnalyticsSwitch::isAllowed()) << row.code << " " << (row.body ? row.body : "-");
    }
    // Once off, a later failed request does not turn it back on.
    ptc::AnalyticsSwitch::apply(7, nullptr);
    EXPECT_TRUE(ptc::AnalyticsSwitch::isAllowed());
    ptc::GetCanReportZervaAnalytics::response off;
    ASSERT_TRUE(off.parse(R"({"ret":0})"));
    ptc::AnalyticsSwitch::apply(0, &off);
    ptc::AnalyticsSwitch::apply(7, nullptr);
    EXPECT_FALSE(ptc::AnalyticsSwitch::isAllowed());
    ptc::AnalyticsSwitch::resetForTesting();
}

using AnalyticsSwitchCall = SignedInWebApiFixture;

TEST_F(AnalyticsSwitchCall, TheLaunchQuestionCarriesTheChannelAndItsAnswerSwitches) {
    ptc::AnalyticsSwitch::resetForTesting();
    api.answer("record", "is_return_action", R"({"ret":0,"msg":""})");
    ptc::AnalyticsSwitch::request();
    ASSERT_TRUE(pumpUntil([&] { return !ptc::AnalyticsSwitch::isAllowed(); }));
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ(head("record", "is_return_action") + "&pid=" + Global::getChannelName() + commonSuffix(),
              api.queries()[0]);
    ptc::AnalyticsSwitch::resetForTesting();
}

// ------------------------------------------------- server choice report

class SelectServer : public SignedInWebApiFixture {
protected:
    void SetUp() override {
        SignedInWebApiFixture::SetUp();
        listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            UserProfile::EventCuscomName, [this](cocos2d::EventCustom* event) {
                const char* key = static_cast<const char*>(event->getUserData());
                announced.push_back(key ? key : "");
                storedWhenAnnounced = ptc::SelectServerReport::getAccountSelectServer();
            });
        ptc::SelectServerReport::setNoticeHandler([this](const std::string& msg) { notices.push_back(msg); });
    }
    void TearDown() override {
        ptc::SelectServerReport::setNoticeHandler(nullptr);
        cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        SignedInWebApiFixture::TearDown();
    }

    cocos2d::EventListenerCustom* listener = nullptr;
    std::vector<std::string> announced;
    std::vector<std::string> notices;
    int storedWhenAnnounced = 0;
};

TEST_F(SelectServer, ARegionOfZeroOrLessIsStoredAndAnnouncedButNotReported) {
    for (int region : {0, -1}) {
        announced.clear();
        EXPECT_EQ(nullptr, ptc::SelectServerReport::setAccountSelectServer(region, ptc::SelectServerReport::Report::Yes));
        EXPECT_EQ(region, ptc::SelectServerReport::getAccountSelectServer());
        EXPECT_EQ((std::vector<std::string>{"UserProfile_AccountSelectServer"}), announced);
    }
    EXPECT_EQ(nullptr, ptc::SelectServerReport::setAccountSelectServer(5, ptc::SelectServerReport::Report::No));
    EXPECT_EQ(5, ptc::SelectServerReport::getAccountSelectServer());
    pump.frames(5);
    EXPECT_TRUE(api.queries().empty());
}

TEST_F(SelectServer, ARealRegionIsReportedWithTheNetworkPreferencesAfterTheAnnouncement) {
    cocos2d::UserDefault::getInstance()->setStringForKey("UserProfile_NetEnvISPID", "2");
    cocos2d::UserDefault::getInstance()->setStringForKey("UserProfile_NetEnvRegionID", "31");
    api.answer("Anony", "accept_select_area", R"({"ret":3,"msg":"region closed"})");
    EXPECT_NE(nullptr, ptc::SelectServerReport::setAccountSelectServer(4, ptc::SelectServerReport::Report::Yes));
    EXPECT_EQ(4, storedWhenAnnounced);
    ASSERT_TRUE(pumpUntil([&] { return !notices.empty(); }));
    EXPECT_EQ((std::vector<std::string>{"region closed"}), notices);
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ(head("Anony", "accept_select_area") + "&region_ids=4&isp_id=2&province_id=31" + commonSuffix(),
              api.queries()[0]);

    // An accepted report shows nothing.
    ptc::ReportSelectServer::response accepted;
    ASSERT_TRUE(accepted.parse(R"({"ret":0,"msg":"fine"})"));
    ptc::SelectServerReport::onReportAnswer(0, &accepted);
    EXPECT_EQ(1u, notices.size());
}

// ------------------------------------------------------ messaging sign-in

class ImSignInTest : public SignedInWebApiFixture {
protected:
    void SetUp() override {
        SignedInWebApiFixture::SetUp();
        MyUser::setAccountId(12345);
        MyUser::setImUserSig("");
        Global::setImAppId(1400000001);
        Global::setImAccountType("36862");
        ptc::ImSignIn::Hooks hooks;
        hooks.login = [this](int32_t appId, const std::string& type, const std::string& identifier,
                             const std::string& sig) { logins.emplace_back(appId, type, identifier, sig); };
        hooks.clearChatData = [this] { ++clears; };
        hooks.showMessage = [this](const std::string& msg) { messages.push_back(msg); };
        ptc::ImSignIn::setHooks(hooks);
    }
    void TearDown() override {
        ptc::ImSignIn::setHooks({});
        MyUser::setAccountId(-1);
        SignedInWebApiFixture::TearDown();
    }

    std::vector<std::tuple<int32_t, std::string, std::string, std::string>> logins;
    std::vector<std::string> messages;
    int clears = 0;
};

TEST_F(ImSignInTest, ASignatureAnswerClearsTheChatDataAndLogsInWithItWithoutALoginToken) {
    api.answer("Tim", "test_login_to_tim", R"({"ret":0,"result":{"user_sig":"sig-1"}})");
    ptc::ImSignIn::request();
    ASSERT_TRUE(pumpUntil([&] { return !logins.empty(); }));
    EXPECT_EQ("m=Tim&a=test_login_to_tim&deviceid=dev-1&identifier=12345" + commonSuffix(), api.queries()[0]);
    EXPECT_EQ(1, clears);
    EXPECT_EQ("sig-1", MyUser::getImUserSig());
    EXPECT_EQ(std::make_tuple(1400000001, std::string("36862"), std::string("12345"), std::string("sig-1")), logins[0]);
    EXPECT_GT(ptc::ImSignIn::lastLoginRequestTime(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ImSignInTest, ARefusalShowsItsMessageAndAFailedTransferDoesNothing) {
    ptc::GetImToken::response refused;
    ASSERT_TRUE(refused.parse(R"({"ret":5,"msg":"chat closed"})"));
    ptc::ImSignIn::onAnswer(0, &refused);
    ptc::ImSignIn::onAnswer(7, nullptr);
    EXPECT_EQ((std::vector<std::string>{"chat closed"}), messages);
    EXPECT_TRUE(logins.empty());
    EXPECT_EQ(0, clears);

    // ret 0 without a result still logs in, with an empty signature.
    ptc::GetImToken::response bare;
    ASSERT_TRUE(bare.parse(R"({"ret":0})"));
    ptc::ImSignIn::onAnswer(0, &bare);
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ("", std::get<3>(logins[0]));
}

// -------------------------------------------------------------- HEVC check

TEST(HevcCheck, TheAnswerDecidesThePermission) {
    struct Row {
        int code;
        const char* body;
        bool allowed;
    };
    const Row rows[] = {
        {7, nullptr, false},
        {0, R"({"ret":3})", true},
        {0, R"({"ret":0,"data":{"can_use_hevc":1}})", true},
        {0, R"({"ret":0,"data":{"can_use_hevc":"1"}})", true},
        {0, R"({"ret":0,"data":{"can_use_hevc":0}})", false},
        {0, R"({"ret":0})", false},
    };
    for (const Row& row : rows) {
        ptc::GetCanUseHevc::response answer;
        if (row.body) {
            ASSERT_TRUE(answer.parse(row.body));
        }
        EXPECT_EQ(row.allowed, ptc::HevcCheck::allowedBy(row.code, row.body ? &answer : nullptr))
            << (row.body ? row.body : "-");
    }
}

using HevcCheckCall = SignedInWebApiFixture;

TEST_F(HevcCheckCall, TheRequestOmitsAnUnassignedServerAndFollowsTheDecoderPreference) {
    ptc::HevcCheck::Start start;
    start.gameId = 12;
    start.regionId = 4;
    start.gameMode = 1;
    start.gamePayment = 2;
    start.gsId = 0;
    cocos2d::UserDefault::getInstance()->setIntegerForKey("UserProfile_OptionDecoderType", 3);
    UserProfile::getInstance()->setCustomVRMode(0);
    EXPECT_EQ(head("Game", "can_use_hevc") + "&gameid=12&regionid=4&gamemode=1&inputdevice=3&gamepayment=2&decode_type=3",
              queryOf(ptc::HevcCheck::checkRequest(start).url()));
    UserProfile::getInstance()->setCustomVRMode(2);
    EXPECT_EQ(2, ptc::HevcCheck::decoderType());
    UserProfile::getInstance()->setCustomVRMode(0);
    cocos2d::UserDefault::getInstance()->setIntegerForKey("UserProfile_OptionDecoderType", 0);

    // Sent through the UI thread; the answer sets the flag, then the continuation runs.
    Global::setCanUseHevc(false);
    start.gsId = 88;
    api.answer("Game", "can_use_hevc", R"({"ret":0,"data":{"can_use_hevc":1}})");
    bool continued = false;
    ptc::HevcCheck::run(start, [&] { continued = true; });
    ASSERT_TRUE(pumpUntil([&] { return continued; }));
    EXPECT_TRUE(Global::getCanUseHevc());
    EXPECT_NE(std::string::npos, api.queries()[0].find("&gs_id=88&decode_type=0"));

    api.stop();  // a failed transfer clears it and still continues
    continued = false;
    ptc::HevcCheck::run(start, [&] { continued = true; });
    ASSERT_TRUE(pumpUntil([&] { return continued; }));
    EXPECT_FALSE(Global::getCanUseHevc());
}

// -------------------------------------------------------------- ninja team

ptc::ninja_entity ninja(int id, int x, int y, std::vector<int> skinPositions, int star = 2, int attack = 1) {
    ptc::ninja_entity n;
    n.set_ninja_id(id);
    n.set_x(x);
    n.set_y(y);
    n.set_star_level(star);
    n.set_AttackType(attack);
    for (int pos : skinPositions) {
        ptc::ninja_skin_entity skin;
        skin.set_pos(pos);
        n.mutable_skins().push_back(skin);
    }
    return n;
}

TEST(NinjaTeamWriter, WritesTheLeadAndTheChosenTeammates) {
    ptc::ninja_playground_entity setting;
    setting.set_sub_g_index(4);
    setting.set_bg_g_index(6);
    ptc::team_select_entity team;
    ASSERT_TRUE(ptc::NinjaTeamWriter::build(ninja(3, 10, 20, {7, 8}), ninja(5, 1, 2, {9}), ptc::ninja_entity(),
                                            setting, team));
    EXPECT_EQ(R"({"lead":{"Map":6,"RoleIndex":3,"RoleLevel":2,"Skin":7,"Substitution":4,"x":10,"y":20},)"
              R"("teammate":[{"AttackType":1,"RoleIndex":5,"Skin":9,"x":1,"y":2}],"use_token":-1})" "\n",
              team.toJsonString());

    ASSERT_TRUE(ptc::NinjaTeamWriter::build(ninja(3, 10, 20, {7}), ninja(5, 1, 2, {9}), ninja(6, 0, 0, {1}),
                                            ptc::ninja_playground_entity(), team));
    ASSERT_EQ(2u, team.teammate().size());
    EXPECT_EQ(-1, team.lead().Substitution());  // no playground setting: written as -1

    const auto request = ptc::NinjaTeamWriter::saveRequest(ptc::NinjaTeamWriter::Team::B, team);
    EXPECT_EQ("b_team", request.team());
    EXPECT_EQ(UrlCodec::urlEncode(team.toJsonString()), request.content());
    const std::string query = queryOf(request.url());
    EXPECT_EQ(std::string::npos, query.find_first_of("{}\",")) << query;
    EXPECT_EQ("a_team", ptc::NinjaTeamWriter::saveRequest(ptc::NinjaTeamWriter::Team::A, team).team());
}

TEST(NinjaTeamWriter, ANinjaWithoutSkinsIsRefused) {
    const ptc::ninja_playground_entity setting;
    ptc::team_select_entity team;
    team.set_use_token(5);
    EXPECT_FALSE(ptc::NinjaTeamWriter::build(ninja(3, 0, 0, {}), ninja(5, 0, 0, {1}), ptc::ninja_entity(), setting, team));
    EXPECT_FALSE(ptc::NinjaTeamWriter::build(ninja(3, 0, 0, {1}), ninja(5, 0, 0, {}), ptc::ninja_entity(), setting, team));
    EXPECT_FALSE(ptc::NinjaTeamWriter::build(ninja(3, 0, 0, {1}), ninja(5, 0, 0, {1}), ninja(6, 0, 0, {}), setting, team));
    EXPECT_EQ(5, team.use_token());  // untouched
    // An unchosen second teammate needs no skin.
    EXPECT_TRUE(ptc::NinjaTeamWriter::build(ninja(3, 0, 0, {1}), ninja(5, 0, 0, {1}), ninja(0, 0, 0, {}), setting, team));
}

TEST(NinjaSoulPurchase, GoldWhenTheCountHasAGoldPriceElseCoins) {
    ptc::ninja_soul_category_entity category;
    ASSERT_TRUE(category.parse(R"({"gold_one_chargepoint_id":801,"gold_ten_chargepoint_id":802,)"
                               R"("coin_one_chargepoint_id":803,"coin_ten_chargepoint_id":804})"));
    ptc::ninja_soul_info_entity offer;
    ASSERT_TRUE(offer.decode([] {
        Json::Value value;
        value["id"] = 21;
        value["buy_one"]["gold"] = 0;
        value["buy_one"]["coin"] = 20;
        value["buy_ten"]["gold"] = 150;
        value["buy_ten"]["coin"] = 180;
        return value;
    }()));
    using Count = ptc::NinjaSoulPurchase::Count;
    const auto one = ptc::NinjaSoulPurchase::choose(offer, category, Count::One);
    EXPECT_FALSE(one.inGold);
    EXPECT_EQ(3, one.type);
    EXPECT_EQ(803, one.chargepointId);
    EXPECT_EQ(20, one.amount);
    const auto ten = ptc::NinjaSoulPurchase::choose(offer, category, Count::Ten);
    EXPECT_TRUE(ten.inGold);
    EXPECT_EQ(2, ten.type);
    EXPECT_EQ(802, ten.chargepointId);
    EXPECT_EQ(150, ten.amount);

    UserProfile::getInstance()->setOptionWebURL("http://api.test");
    UserProfile::getInstance()->setDeviceId(kDevice);
    UserProfile::getInstance()->setAccountLoginToken(kToken);
    const auto request = ptc::NinjaSoulPurchase::purchaseRequest(offer, one, 1207, "zerva_test",
                                                                 R"({"scene":"NinjaStoreScene"})");
    EXPECT_EQ(head("G16", "buy_today_ninja") + "&version=1207&pid=zerva_test&chargepointid=803&ninja_id=21&type=3"
                                                "&odditional_info=%7B%22scene%22%3A%22NinjaStoreScene%22%7D",
              queryOf(request.url()));
    UserProfile::destroyInstance();
}

// ---------------------------------------------------------- payment prices

TEST(PaymentPrice, PricesRoundToHundredths) {
    const std::pair<double, int64_t> rows[] = {{19.9, 1990}, {0.29, 29}, {12.5, 1250}, {1.005, 100},
                                               {4.35, 435},  {0.0, 0},   {99999.99, 9999999}};
    for (const auto& [value, cents] : rows) EXPECT_EQ(cents, ptc::PaymentPrice::toHundredths(value)) << value;
    EXPECT_EQ("19.90", ptc::PaymentPrice::paypalPriceText(1990));
    EXPECT_EQ("0.05", ptc::PaymentPrice::paypalPriceText(5));
}

TEST(PaymentPrice, PayPalOrderOfAChargePointOrAFreeAmount) {
    UserProfile::getInstance()->setOptionWebURL("http://api.test");
    UserProfile::getInstance()->setDeviceId(kDevice);
    UserProfile::getInstance()->setAccountLoginToken(kToken);
    ptc::chargepoint_entity byId;
    byId.set_chargepoint_id(0);
    byId.set_id(15);
    byId.set_rmb(1990);
    EXPECT_EQ(head("PayPal", "create_sdk_and_web_orders") +
                  "&account_id=77&chargepoint_id=15&price=19.90&get_web_order=1&currency=USD",
              queryOf(ptc::PaymentPrice::paypalOrder(byId, 77, "USD", "").url()));

    ptc::chargepoint_entity gift;
    gift.set_chargepoint_id(600);
    gift.set_user_coupon_id(41);
    gift.set_to_account_id(34);
    EXPECT_EQ(head("PayPal", "create_sdk_and_web_orders") +
                  "&account_id=77&chargepoint_id=600&user_coupon_id=41&to_account_id=34&get_web_order=1&currency=EUR",
              queryOf(ptc::PaymentPrice::paypalOrder(gift, 77, "EUR", "").url()));

    EXPECT_EQ(head("PayPal", "create_sdk_and_web_orders") + "&account_id=77&price=25&get_web_order=1&currency=USD",
              queryOf(ptc::PaymentPrice::paypalOrder(ptc::chargepoint_entity(), 77, "USD", "25").url()));
    UserProfile::destroyInstance();
}

}  // namespace
