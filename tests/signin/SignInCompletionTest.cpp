// What a successful sign-in leaves behind: the user record copied into the
// current user and the process-wide values, the caches emptied and filled,
// the lobby started on the worker (at most five times), the region list and
// the controller layouts asked for, and their retry dialog.
#include "SignInTestSupport.h"
#include "testing/Patience.h"

#include "api/records/account.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/ChatStore.h"
#include "core/DBUtils.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "lobby/GLS.h"
#include "signin/HomePageScene.h"
#include "signin/LoginLayer.h"
#include "signin/WelcomLayer.h"
#include "signin/WelcomScene.h"
#include "speedtest/RegionManager.h"
#include "ui/DialogMessage.h"
#include "ui/FaithIconTable.h"
#include "ui/TextInput.h"
#include "ui/UIButton.h"

#include <fstream>
#include <iterator>

namespace {

using namespace signin_test;
using webapitest::WebApiReply;

// A text that does not parse fails the test with the JSON shown, but the check is not fatal: the
// caller still gets the record, filled or not. It reads both the literals below and the JSON the
// local database gives back.
ptc::userinfo record(const std::string& json) {
    ptc::userinfo user;
    EXPECT_TRUE(user.parse(json)) << json;
    return user;
}

// Values picked so that the choices made on the way show: a nickname of fourteen characters, a VIP
// that has not expired beside an SVIP that has, a still and an animated title image, and an
// advertising platform with an app id.
const std::string kFullRecord = R"({
  "id": 4242, "nickname": "一二三四五六七八九十甲乙丙丁", "gender": 2, "birthday": "2000-02-02",
  "motto": "hi", "avatar": "http://pic/a.png", "is_set_password": 1, "bean": 1, "coin": 2, "gold": 3,
  "bind_email": "m@x.test", "bind_phone": "139", "wechat_unionid": "wx", "safe_question": "q",
  "wechat_nickname": "wn", "level": 9, "vip_level": 2, "vip_valid_time": 100, "is_vip_expire": 0,
  "svip_level": 1, "svip_valid_time": 200, "is_svip_expire": 1, "vr_valid_time": 300, "is_vr_expire": 0,
  "exp": 10, "curr_lvl_exp": 5, "next_lvl_exp": 20,
  "account_title_image": "http://pic/title.png", "account_title_gif_image": "http://pic/title.gif",
  "device_info": {"device_uuid": "dev-x", "login_token": "tok-x", "last_login_time": 1234},
  "forbidden_speak": 1, "forbidden_login": 0, "forbidden_game": 1, "forbidden_reason": "spam",
  "faith_icon": "http://pic/f1.png", "faith_level": 3, "faith_exp": 30, "faith_level_exp": 40, "faith_next_exp": 50,
  "faith_icon_array": [{"faith_icon": "http://pic/f1.png", "width": 40, "height": 20}],
  "contact_way": [{"title": "QQ", "value": "12345", "params": ""}], "show_contact_way": "1", "swich": 1,
  "balance_action": {"title": "充值", "action": 12, "action_params": "{}"},
  "tim_information": {"app_id": 1400000009, "account_type": "777"},
  "advert_pa_information": {"gls_addr": "ad.test", "gls_port": 9000, "app_id": "ad-app", "app_key": "k",
                            "third_app_id": "t", "third_app_name": "n", "third_app_pkg_name": "p",
                            "notify_url": "http://ad.test/n"},
  "background_img": "http://pic/bg.png"
})";

class SignInCompletionTest : public SignInTest {
protected:
    // A fatal failure in the base SetUp only returns from that function, so it is checked here
    // before a scene is run on a half-built fixture. Each test then starts at the login panel,
    // also those that call the completion code directly.
    void SetUp() override {
        SignInTest::SetUp();
        if (HasFatalFailure()) return;
        run(WelcomScene::create(WelcomScene::kToLoginPanel));
    }
};

TEST_F(SignInCompletionTest, TheUserRecordBecomesTheCurrentUserAndItsProcessWideValues) {
    // What the last account left.
    ChatStore::get().partners.push_back(record(R"({"id": 1})"));
    // The index creates the entry for partner 1, so the map itself is not empty when the sign-in
    // has to clear it.
    ChatStore::get().partnerMessages[1].emplace_back();
    ChatStore::get().openConversation.emplace_back();
    ChatStore::get().latestBatch.emplace_back();
    // An icon stored before the sign-in, under an address the record does not have, tells a merge
    // into the table from a replacement of it.
    ptc::faith_icon_entity other;
    other.set_faith_icon("http://pic/other.png");
    other.set_width(10);
    FaithIconTable::store({other});
    int announced = 0;
    cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        MyUser::EventCuscomName, [&](cocos2d::EventCustom*) { ++announced; });

    // Called directly, without a request to the service. The checks down to the database wait run
    // before any frame is pumped, so the copying, the clearing and the announcement must all be
    // done when the call returns.
    WelcomScene::onLoginSuccess(record(kFullRecord));
    EXPECT_EQ(announced, 1) << "one announcement for the batch";

    EXPECT_TRUE(ChatStore::get().partners.empty());
    EXPECT_TRUE(ChatStore::get().partnerMessages.empty());
    EXPECT_TRUE(ChatStore::get().openConversation.empty());
    EXPECT_TRUE(ChatStore::get().latestBatch.empty());

    EXPECT_EQ(MyUser::getAccountId(), 4242);
    // Each of these characters is one UTF-16 unit (and three UTF-8 bytes), so of the fourteen the
    // last two, 丙丁, are cut.
    EXPECT_EQ(MyUser::getNickname(), "一二三四五六七八九十甲乙") << "twelve UTF-16 units";
    EXPECT_EQ(MyUser::getBindEmail(), "m@x.test");
    EXPECT_EQ(MyUser::getBindPhone(), "139");
    EXPECT_EQ(MyUser::getWechatNickname(), "wn");
    EXPECT_TRUE(MyUser::isVip());
    // The record has svip_level 1 but is_svip_expire 1: a level alone does not count once it has
    // expired. The VIP above has level 2 and expire 0.
    EXPECT_FALSE(MyUser::isSvip());
    EXPECT_EQ(MyUser::getAccountTitleImage(), "http://pic/title.gif") << "the animated title first";
    // This one comes from the nested device_info, not from the top level of the record.
    EXPECT_EQ(MyUser::getLastLoginTime(), 1234);
    EXPECT_EQ(MyUser::getForbiddenSpeak(), 1);
    EXPECT_EQ(MyUser::getForbiddenReason(), "spam");
    EXPECT_EQ(MyUser::getFaithNextExp(), 50);
    EXPECT_EQ(MyUser::getBackgroundImage(), "http://pic/bg.png");
    ASSERT_EQ(MyUser::getContactWays().size(), 1u);
    EXPECT_EQ(MyUser::getContactWays()[0].value(), "12345");
    EXPECT_EQ(MyUser::getShowContactWay(), "1");
    EXPECT_EQ(MyUser::getSwich(), 1);
    EXPECT_EQ(MyUser::getBalanceAction().action(), 12);

    // The size comes from faith_icon_array, keyed by the icon's address.
    EXPECT_EQ(FaithIconTable::lookup("http://pic/f1.png").width(), 40);
    EXPECT_EQ(FaithIconTable::lookup("http://pic/other.png").width(), 10) << "other addresses stay";
    EXPECT_EQ(Global::getImAppId(), 1400000009);
    EXPECT_EQ(Global::getImAccountType(), "777");
    EXPECT_EQ(Global::getAdvertAppId(), "ad-app");
    EXPECT_EQ(Global::getAdvertGlsPort(), 9000);
    EXPECT_EQ(Global::getAdvertNotifyUrl(), "http://ad.test/n");

    // The record reaches the local database's user cache on the worker.
    ASSERT_TRUE(pumpUntil([] { return !DBUtils::getInstance()->getUserInfo(4242).empty(); }));
    // The database keeps the nickname whole, all fourteen characters: the cut to twelve applies to
    // the current user only.
    EXPECT_EQ(record(DBUtils::getInstance()->getUserInfo(4242)).nickname(), "一二三四五六七八九十甲乙丙丁");
}

// The full record signs in first, then each sparse one on top of it without a reset, so a value
// that is still the full record's was left alone.
TEST_F(SignInCompletionTest, MissingValuesLeaveWhatTheyWouldOverwrite) {
    WelcomScene::onLoginSuccess(record(kFullRecord));
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"no id, no advertising platform", R"({"nickname": "a", "account_title_image": "http://pic/t2.png"})"},
        {"id 0, an advertising platform without app id",
         R"({"id": 0, "account_title_gif_image": "", "account_title_image": "http://pic/t2.png",
             "advert_pa_information": {"app_id": "", "gls_port": 1}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WelcomScene::onLoginSuccess(record(c.json));
        // A missing id and an id of 0 are treated alike: neither replaces the account signed in
        // before.
        EXPECT_EQ(MyUser::getAccountId(), 4242);
        EXPECT_EQ(MyUser::getAccountTitleImage(), "http://pic/t2.png") << "an empty animated title falls back";
        EXPECT_EQ(Global::getAdvertAppId(), "ad-app");
        // The second case does carry gls_port 1, but its app id is empty, so the advertising
        // record is passed over as a whole and the port stays 9000.
        EXPECT_EQ(Global::getAdvertGlsPort(), 9000);
        EXPECT_EQ(Global::getImAppId(), 1400000009) << "kept without a messaging record";
    }
}

TEST_F(SignInCompletionTest, ASignInStartsTheLobbyThenAsksForRegionsAndControllerLayouts) {
    loginPanel()->getAccountInput()->setString(kDemoPhone);
    loginPanel()->getPasswordInput()->setString(kDemoPassword);
    tapOn(loginPanel()->getSignInButton());
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    // The lobby starts on the worker, so the home page can show before the service has counted the
    // sign-in; it needs a wait of its own.
    ASSERT_TRUE(pumpUntil([&] { return service.lobby().signedInCount() >= 1; }));
    ASSERT_TRUE(pumpUntil([] { return RegionManager::getInstance()->regions().size() >= 3; }));
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), 1) << "the service's selected region";
    EXPECT_TRUE(waitForRequests("setting", "get_handle_setting", 1));
    EXPECT_TRUE(waitForRequests("setting", "get_default_handle_setting", 1));
    const auto regions = requestsOf("Client", "region_list");
    ASSERT_EQ(regions.size(), 1u);
    // Found at position 0, so the query has to begin with exactly these keys in this order.
    EXPECT_EQ(regions[0].query.find("m=Client&a=region_list&deviceid="), 0u);
    EXPECT_TRUE(regions[0].has("province_id"));
    EXPECT_TRUE(regions[0].has("isp_id"));
}

// The home a sign-in lands on keeps the account's record in the local
// database for the chat rows, but neither the login token the sign-in
// answered nor the device id it goes with: nothing of them is in the file.
TEST_F(SignInCompletionTest, TheSignedInHomesDatabaseHoldsNeitherTheLoginTokenNorTheDeviceId) {
    loginPanel()->getAccountInput()->setString(kDemoPhone);
    loginPanel()->getPasswordInput()->setString(kDemoPassword);
    tapOn(loginPanel()->getSignInButton());
    ASSERT_TRUE(pumpUntil([&] { return onHomePage(); }));
    // The record is written on the worker. Without this wait the search below could pass on a file
    // that holds nothing of the account yet.
    ASSERT_TRUE(pumpUntil([] { return !DBUtils::getInstance()->getUserInfo(kDemoPlayer).empty(); }));
    EXPECT_EQ(record(DBUtils::getInstance()->getUserInfo(kDemoPlayer)).nickname(), "演示玩家");
    const std::string token = UserProfile::getInstance()->getAccountLoginToken();
    const std::string device = UserProfile::getInstance()->getDeviceId();
    // rfind from position 0 matches only at the start, so this is a prefix test: it makes sure the
    // token searched for is one a sign-in gave.
    ASSERT_EQ(token.rfind("tok-", 0), 0u) << "the sign-in's own token: " << token;
    // An empty text is found at position 0 of anything, so the search below means something only
    // for a device id that is there.
    ASSERT_FALSE(device.empty());

    // The path is asked for while the database is open; the database is then closed before its
    // file is read as raw bytes.
    const std::string path = DBUtils::getInstance()->path();
    DBUtils::close();
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    for (const std::string& secret : {token, device}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
        // The form-encoded spelling is searched too, since a value with escaped characters would
        // not match its plain form.
        EXPECT_EQ(bytes.find(UrlCodec::urlEncodeForm(secret)), std::string::npos) << secret;
    }
}

TEST_F(SignInCompletionTest, AFailedRegionListAsksOverThePageOnScreenAndRetriesByItself) {
    // Without a login token the list is not asked for at all, as the next test shows.
    UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
    // No advert: one arriving late would stand over the message and take the tap.
    service.webApi().answer("advert", "get_advert_entrance",
                            WebApiReply::json("{\"ret\":0,\"msg\":\"ok\",\"content\":[]}"));
    // The director swaps scenes at the next frame, so one is stepped before anything asks for the
    // running scene.
    cocos2d::Director::getInstance()->replaceScene(HomePageScene::create());
    pump.step(0);
    // The two kinds of failure have their own words: a dropped connection gives the network
    // message, while an answer with ret 4 puts that number and the service's own text into the
    // message.
    for (const auto& [answer, message] :
         {std::pair<WebApiReply, std::string>{WebApiReply::dropped(), "网络连接失败，请检查网络后重试(52)"},
          {WebApiReply::failure(4, "稍后再试"), "服务暂时不可用(4)：稍后再试"}}) {
        SCOPED_TRACE(message);
        // Only the first request gets the failure; the retry falls through to the service's usual
        // answer.
        service.webApi().answerOnce("Client", "region_list", answer);
        const size_t before = requestsOf("Client", "region_list").size();
        WelcomLayer::requestRegionList();
        ASSERT_TRUE(pumpUntil([&] { return !messages().empty(); }));
        DialogMessage* dialog = onlyMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(webapi_test::messageOf(dialog), message);
        EXPECT_EQ(webapi_test::buttonTitles(dialog), (std::vector<std::string>{"重试", "退出"}));
        EXPECT_EQ(dialog->getParent(), windowScene()) << "over the running scene, whatever page shows";
        tapOn(dialog->getButton(0));
        ASSERT_TRUE(pumpUntil([] { return !RegionManager::getInstance()->regions().empty(); }));
        // One request failed and one came from the retry button, hence two more than before.
        EXPECT_EQ(requestsOf("Client", "region_list").size(), before + 2);
        // Emptied for the next round: regions left from this one would end its wait before the
        // retry had answered.
        RegionManager::getInstance()->setRegions({});
    }
}

TEST_F(SignInCompletionTest, WithoutATokenNoRegionListIsAskedFor) {
    WelcomLayer::requestRegionList();
    // Waits for outstanding requests first, so that the empty list below is not just a look taken
    // too early.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_TRUE(requestsOf("Client", "region_list").empty());
}

TEST_F(SignInCompletionTest, FiveRefusedLobbyStartsEndQuietlyWithoutTheRegionList) {
    service.lobby().setSignInRefusal(-3);
    // No sign-in happens here, so the account and the token are set by hand. With a token present,
    // the missing region list can only come from the refused lobby.
    MyUser::setAccountId(kDemoPlayer);
    UserProfile::getInstance()->setAccountLoginToken(kDemoToken);
    // Shared with the posted task, so the flag outlives the test body if the wait below gives up
    // while the worker is still trying; atomic because the worker sets it and this thread reads
    // it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    GLS* gls = GLS::getInstance();
    gls->postToLink([gls, done] {
        WelcomLayer::startLobby(gls);
        *done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done->load(); }, cocos2d::testing::kPatience));
    // Each start sends one Hello, and every one is refused, so five requests mean the starts
    // stopped at the limit.
    EXPECT_EQ(service.lobby().requests("Hello").size(), 5u);
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump, webapi_test::PumpClock::Still));
    EXPECT_TRUE(requestsOf("Client", "region_list").empty());
    EXPECT_TRUE(messages().empty());
}

TEST(FaithIconTable, AnUnknownAddressReadsWithoutASizeAndAddsNothing) {
    // The table is static and shared by the whole process, so entries of earlier tests go first;
    // the size check at the end depends on it.
    FaithIconTable::clear();
    const ptc::faith_icon_entity unknown = FaithIconTable::lookup("http://pic/unknown.png");
    // A size of -1 marks an icon whose measures are not known; the address asked for is still
    // handed back in the record.
    EXPECT_EQ(unknown.width(), -1);
    EXPECT_EQ(unknown.height(), -1);
    EXPECT_EQ(unknown.faith_icon(), "http://pic/unknown.png");
    EXPECT_EQ(FaithIconTable::size(), 0u);
}

}  // namespace
