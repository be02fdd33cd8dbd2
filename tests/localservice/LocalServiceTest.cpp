// The local service through the client's own web API path: the sign-in
// kinds, state that changes while it runs (balance, favourites, rewards),
// paging, the media server and the chat between the two demo accounts.
#include "Awaited.h"
#include "ServiceSession.h"
#include "testing/Patience.h"

#include "api/account/AccountRequests.h"
#include "api/records/all.h"
#include "base/CCUserDefault.h"
#include "core/CoreSettings.h"
#include "core/MD5.h"
#include "core/UrlCodec.h"
#include "net/localserver/PageOrigins.h"
#include "speedtest/SpeedTest.h"
#include "tim/TimClient.h"
#include "voice/GCloudVoice.h"

#include "http/TestFetch.h"
#include "renderer/CCImage.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace localservice_test {

namespace {

using webapitest::WebApiReply;

// Builds the sign-in request that the tests here share, without any credentials. Sent as it stands
// it signs a guest in on the device; a login token, or a user name with the MD5 of a password,
// turns it into another kind. The device starts as kDemoDevice, so a test about another device has
// to set its id after this call.
ptc::user_login::request loginRequest() {
    ptc::user_login::request request;
    request.set_m("User");
    request.set_a("login");
    request.set_deviceid(kDemoDevice);
    request.set_pid("zerva");
    request.set_version(100);
    request.set_type("Windows");
    request.set_ver(100);
    return request;
}

using testserver::fetch;
using testserver::Fetched;

// Adds to the session the two readings that tests compare before and after an action. Both ask the
// service again over the web API instead of remembering a value, so a difference shows that the
// service's state moved, beyond what the answer to the changing call claimed.
class LocalServiceTest : public ServiceSession {
protected:
    // Looks the balance up through the user record, not through a purchase's answer. Gives -1 when
    // the answer cannot be read or does not hold exactly one user, which keeps the index below in
    // range and lets a comparison with an expected balance fail as an ordinary mismatch.
    int coinOf(int accountId) {
        auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
        request.set_account_ids(std::to_string(accountId));
        const auto outcome = run<ptc::GetUserInfo::response>(request);
        if (!outcome.response || outcome.response->users_info().size() != 1) return -1;
        return outcome.response->users_info()[0].coin();
    }

    // Returns the ids in the order the service lists them, which the favourites test compares as a
    // whole. An empty result can mean no games or an answer that could not be read, so a test that
    // looks for an absent id should first have seen the list filled.
    std::vector<int> myGames() {
        const auto outcome =
            run<ptc::get_gamelist::response>(signedIn<ptc::get_gamelist::request>("GameList", "mygames"));
        std::vector<int> ids;
        if (outcome.response) {
            for (const auto& game : outcome.response->games()) ids.push_back(game.game_id());
        }
        return ids;
    }
};

TEST_F(LocalServiceTest, DeviceInfoNamesTheDeviceAccountAndTheLobby) {
    ptc::get_device_info::request request;
    request.set_m("User");
    request.set_a("get_device_info");
    request.set_deviceid(kDemoDevice);
    request.set_gls(1);
    auto known = run<ptc::get_device_info::response>(request);
    ASSERT_TRUE(known.response) << known.body;
    EXPECT_EQ(0, known.response->ret());
    // A reference into the known answer, which stays alive to the end of the test, so the second
    // request cannot change what was checked here.
    const auto& user = known.response->user_info();
    EXPECT_EQ(kDemoPlayer, user.id());
    EXPECT_FALSE(user.bind_phone().empty());  // so the welcome page signs in by itself
    EXPECT_EQ("127.0.0.1", user.gls().host());
    EXPECT_EQ(service.lobbyPort(), user.gls().port());
    EXPECT_EQ(kDemoDevice, user.device_info().device_uuid());

    // The same request goes out again with nothing but the device changed, so the difference in
    // the answers comes from the device alone.
    request.set_deviceid("a-new-device");
    auto unknown = run<ptc::get_device_info::response>(request);
    ASSERT_TRUE(unknown.response);
    EXPECT_EQ(0, unknown.response->ret());
    EXPECT_FALSE(unknown.response->user_info().has_id());  // the login panel's case
    EXPECT_EQ(service.lobbyPort(), unknown.response->user_info().gls().port());
}

// Runs the sign-in kinds one after another against a single running service. A stored token, a
// phone number with or without its country code and an e-mail address must all lead to the right
// account, and each kind of failure has its own code: -1 for a token nobody holds, -107 for a
// wrong password, -105 for an unknown name.
TEST_F(LocalServiceTest, SignInKindsAnswerAsTheWelcomePageExpects) {
    // One row is one sign-in: fill adds the credentials to a fresh loginRequest(). For the banned
    // rows account is filled too although ret is not 0, because that answer also names the
    // account.
    const struct {
        const char* name;
        std::function<void(ptc::user_login::request&)> fill;
        int ret;
        int account;  // expected account id when ret is 0
    } cases[] = {
        {"stored token", [](auto& r) { r.set_logintoken(kDemoToken); }, 0, kDemoPlayer},
        {"forgotten token", [](auto& r) { r.set_logintoken("tok-nobody"); }, -1, 0},
        {"phone and password",
         [](auto& r) { r.set_username("13800000001"); r.set_password(MD5::hexDigest("zerva-demo-1")); }, 0, kDemoPlayer},
        {"country code and phone",
         [](auto& r) { r.set_username("86-13800000001"); r.set_password(MD5::hexDigest("zerva-demo-1")); }, 0, kDemoPlayer},
        {"e-mail and password",
         [](auto& r) { r.set_username("friend@zerva.test"); r.set_password(MD5::hexDigest("zerva-demo-2")); }, 0, kFriend},
        {"wrong password", [](auto& r) { r.set_username("13800000001"); r.set_password(MD5::hexDigest("guess")); }, -107, 0},
        {"unknown account", [](auto& r) { r.set_username("13900000000"); r.set_password(MD5::hexDigest("x")); }, -105, 0},
        // The banned account: its ban's notice and its id, for the appeal.
        {"banned account", [](auto& r) { r.set_username("13800000009"); r.set_password(MD5::hexDigest("x")); },
         100000005, 10009},
        {"banned, by country code",
         [](auto& r) { r.set_username("86-13800000009"); r.set_password(MD5::hexDigest("x")); }, 100000005, 10009},
    };
    // Rows leave the loop body at different depths. A plain failure ends after its code, a banned
    // account after its notice and id, and a success goes on to use the token it was given.
    for (const auto& c : cases) {
        auto request = loginRequest();
        c.fill(request);
        const auto outcome = run<ptc::user_login::response>(request);
        ASSERT_TRUE(outcome.response) << c.name << ": " << outcome.body;
        EXPECT_EQ(c.ret, outcome.response->ret()) << c.name;
        // The banned answer is a refusal that still carries data. The id stands in the answer's
        // own account_id, and the notice must contain the word for a ban, so the text around it
        // may change without breaking the test.
        if (c.ret == 100000005) {
            EXPECT_EQ(std::to_string(c.account), outcome.response->account_id()) << c.name;
            EXPECT_NE(outcome.response->msg().find("封禁"), std::string::npos) << c.name << ": " << outcome.body;
        }
        // From here on a user record and a new token are expected, which a refused sign-in does
        // not have to bring.
        if (c.ret != 0) continue;
        EXPECT_EQ(std::to_string(c.account), outcome.response->account_id()) << c.name;
        const auto& device = outcome.response->user_info().device_info();
        EXPECT_EQ(kDemoDevice, device.device_uuid()) << c.name;
        // The new token signs the next calls in.
        ASSERT_FALSE(device.login_token().empty()) << c.name;
        // The token from this very answer replaces the session's default one. A service that
        // handed out a token without remembering it would pass the checks above and fail here.
        auto info = signedIn<ptc::GetUserInfo::request>("User", "get_users_info", device.login_token());
        info.set_account_ids(std::to_string(c.account));
        const auto user = run<ptc::GetUserInfo::response>(info);
        ASSERT_TRUE(user.response) << c.name;
        EXPECT_EQ(0, user.response->ret()) << c.name;
    }
}

// With no credentials in the request, the device id is all that tells guests apart: the same
// device must get its earlier guest back, and another device a different one.
TEST_F(LocalServiceTest, GuestSignInKeepsOneGuestPerDevice) {
    // Signs in on the given device and returns the account id, or -1 when the answer cannot be
    // read. The EXPECT inside a lambda records the failure and lets the test go on.
    auto guest = [&](const char* device) {
        auto request = loginRequest();
        request.set_deviceid(device);
        const auto outcome = run<ptc::user_login::response>(request);
        EXPECT_TRUE(outcome.response && outcome.response->ret() == 0) << outcome.body;
        return outcome.response ? outcome.response->user_info().id() : -1;
    };
    const int first = guest("guest-device-a");
    // Guest ids are expected from 90001 upwards, clear of the demo accounts such as 10001, 10002
    // and 10009. The bound also catches the lambda's -1, so two failed sign-ins cannot pass as the
    // same guest.
    EXPECT_GE(first, 90001);
    EXPECT_EQ(first, guest("guest-device-a"));
    EXPECT_NE(first, guest("guest-device-b"));
}

// An invitation code the demo never handed out is refused alike where a new
// account registers and where a guest binds a phone to become one; a known
// code, or none, goes through.
TEST_F(LocalServiceTest, AnUnknownInvitationCodeIsRefusedForANewAccountAndAGuestAlike) {
    // Makes the guest that a Bind case starts from: a sign-in without credentials on the case's
    // own device, of which just the login token is kept.
    auto guestToken = [&](const char* device) {
        auto request = loginRequest();
        request.set_deviceid(device);
        const auto outcome = run<ptc::user_login::response>(request);
        EXPECT_TRUE(outcome.response && outcome.response->ret() == 0) << outcome.body;
        return outcome.response ? outcome.response->user_info().device_info().login_token() : std::string();
    };
    // The wrong code is tried in both modes and must give the same -110, then the known code in
    // both. The last row leaves the code out, which must not be treated as an unknown one.
    const struct {
        ptc::AccountRequests::RegisterMode mode;
        const char* invite;
        int ret;
    } cases[] = {
        {ptc::AccountRequests::RegisterMode::Register, "WRONG1", -110},
        {ptc::AccountRequests::RegisterMode::Bind, "WRONG1", -110},
        {ptc::AccountRequests::RegisterMode::Register, "ZERVA2026", 0},
        {ptc::AccountRequests::RegisterMode::Bind, "ZERVA2026", 0},
        {ptc::AccountRequests::RegisterMode::Bind, "", 0},
    };
    // Numbers the cases so that each has a device and a phone of its own. Otherwise an account
    // made by an earlier row could decide the answer of a later one.
    int n = 0;
    for (const auto& c : cases) {
        const bool bind = c.mode == ptc::AccountRequests::RegisterMode::Bind;
        SCOPED_TRACE(std::string(bind ? "Bind " : "reg ") + c.invite);
        const std::string device = "invite-device-" + std::to_string(n);
        // The counter moves on here, after the device name was built from it, so both use the same
        // number. The first case gets invite-device-0 and 13900001000, the fifth invite-device-4
        // and 13900001004; swapping the two lines would pair them wrongly.
        const std::string phone = "1390000" + std::to_string(1000 + n++);
        // A registration starts with no account and so has no token, while a bind has to say which
        // guest is to become an account.
        const std::string token = bind ? guestToken(device.c_str()) : std::string();
        auto code = signedIn<ptc::GetVerifyCode::request>("User", "get_verify_code", token);
        code.set_deviceid(device);
        // The verification code is asked for under the same mode that the registration below uses,
        // so the two calls of a case belong together.
        code.set_type(static_cast<int>(c.mode));
        code.set_username(phone);
        const auto sent = run<ptc::GetVerifyCode::response>(code);
        ASSERT_TRUE(sent.response && sent.response->ret() == 0) << sent.body;
        // Filled with what a user would type. AccountRequests::registration turns it into the
        // request, so the client's own building of that call is tested along with the service's
        // answer.
        ptc::AccountRequests::Registration values;
        values.mode = c.mode;
        values.deviceId = device;
        values.loginToken = token;
        values.username = phone;
        // Typed as a fixed value; the test takes nothing but the return code from the answer to
        // the code request.
        values.typedCode = "2468";
        values.typedPassword = std::string("zerva-pass-1");
        values.typedInviteCode = c.invite;
        values.versionCode = 100;
        const auto answer = run<ptc::VerifyVerifyCode::response>(ptc::AccountRequests::registration(values));
        ASSERT_TRUE(answer.response) << answer.body;
        EXPECT_EQ(answer.response->ret(), c.ret) << answer.body;
        // The text matters for a refusal alone, since that is what the user is shown; an accepted
        // case is judged by its code.
        if (c.ret != 0) {
            EXPECT_EQ(answer.response->msg(), "邀请码不存在");
        }
    }
}

// Follows one balance through three purchases: 5000 less 300 is 4700, a price of 4800 is then
// refused, and a game is bought last. After each one the balance is read again with coinOf, so an
// answer that reports a change the service did not store is caught.
TEST_F(LocalServiceTest, PurchaseLowersTheBalanceThatTheNextUserRecordShows) {
    ASSERT_EQ(5000, coinOf(kDemoPlayer));

    // One request object serves all three purchases. The payment kind stays on coins, and just the
    // charge point changes.
    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_chargepointid(9001);  // VIP for a month, 300 coins
    buy.set_money("coin");
    const auto bought = run<ptc::purchase_chargepoint::response>(buy);
    ASSERT_TRUE(bought.response) << bought.body;
    EXPECT_EQ(0, bought.response->ret()) << bought.body;
    EXPECT_EQ(4700, bought.response->account().coin());
    EXPECT_EQ(0, bought.response->account().is_vip_expire());
    EXPECT_GE(bought.response->account().vip_remain_day(), 30);
    EXPECT_EQ(4700, coinOf(kDemoPlayer));

    // The price is above the 4700 left but below the 5000 at the start, so the refusal also proves
    // that the first purchase counts. A refused purchase must leave the balance as it was.
    buy.set_chargepointid(9013);  // SVIP for a year, 4800 coins: too dear now
    const auto refused = run<ptc::purchase_chargepoint::response>(buy);
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(-108, refused.response->ret());
    EXPECT_EQ(4700, coinOf(kDemoPlayer));

    buy.set_chargepointid(10021);  // a game's own charge point: the game becomes the account's
    const auto game = run<ptc::purchase_chargepoint::response>(buy);
    ASSERT_TRUE(game.response);
    EXPECT_EQ(0, game.response->ret());
    // The game's price is not fixed by this test: a lower balance is enough, and the list of games
    // below shows what was paid for.
    EXPECT_LT(coinOf(kDemoPlayer), 4700);
    const auto owned = myGames();
    EXPECT_NE(std::find(owned.begin(), owned.end(), 1002), owned.end());
}

// The shop centre's goods sell by their own charge point: once, for gold,
// then shown owned; goods not for sale (a price of -1) never change the
// balance.
TEST_F(LocalServiceTest, ShopGoodsAreSoldOnceForGoldAndThenShownOwned) {
    // Fetches one tab of the shop and returns the goods by value, so they outlive the answer they
    // came from. An unreadable answer is recorded as a failure and yields an empty list.
    auto shop = [this](int tab) {
        auto request = signedIn<ptc::GetGameShopCenterList::request>("Goods", "get_goods_by_type");
        request.set_goods_type(tab);
        request.set_page(1);
        request.set_rows(24);
        const auto answer = run<ptc::GetGameShopCenterList::response>(request);
        EXPECT_TRUE(answer.response) << answer.body;
        return answer.response ? answer.response->goods() : std::vector<ptc::goods_entity>();
    };
    // Gold is read from the device information, the counterpart of coinOf for coins. It gives -1
    // without a readable answer, a value that no expected balance below has.
    auto goldNow = [this] {
        ptc::get_device_info::request request;
        request.set_m("User");
        request.set_a("get_device_info");
        request.set_deviceid(kDemoDevice);
        const auto info = run<ptc::get_device_info::response>(request);
        return info.response ? info.response->user_info().gold() : -1;
    };
    // Finds the goods by their charge point and returns the weight that decides how the shop marks
    // them; -1 means that the tab does not list them. The shop is fetched anew on each call, so a
    // purchase in between shows.
    auto weightOf = [&](int tab, long long chargepoint) {
        for (const auto& goods : shop(tab)) {
            if (goods.chargepoint().id() == chargepoint) return goods.chargepoint().type_weight();
        }
        return -1;
    };
    // The figures below depend on this start: 300 gold, and the frame not yet marked as owned.
    ASSERT_EQ(300, goldNow());
    ASSERT_EQ(0, weightOf(1, 501));

    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_money("gold");
    struct Case {
        long long chargepoint;
        int ret;
        int goldAfter;
        const char* what;
    };
    // The order of the rows matters, since each starts from the gold the last one left. The frame
    // takes 300 to 180; buying it again is refused and must not charge twice. A price of -1 that
    // was simply subtracted would give 181, so 180 proves it was refused before the sum. The skin
    // for 300 then exceeds what is left.
    for (const Case& c : {Case{501, 0, 180, "a head frame for 120 gold"},
                          Case{501, -1, 180, "bought already"},
                          Case{602, -1, 180, "a skin not for sale (-1)"},
                          Case{600, -108, 180, "a skin for 300 gold: too dear now"}}) {
        buy.set_chargepointid(c.chargepoint);
        const auto answer = run<ptc::purchase_chargepoint::response>(buy);
        ASSERT_TRUE(answer.response) << c.what << ": " << answer.body;
        EXPECT_EQ(c.ret, answer.response->ret()) << c.what << ": " << answer.body;
        EXPECT_EQ(c.goldAfter, goldNow()) << c.what;
    }
    // Read after the refused attempts as well, so it also shows that they did not take the
    // ownership away.
    EXPECT_EQ(3, weightOf(1, 501)) << "the bought frame shows owned";
    EXPECT_EQ(1, weightOf(1, 500)) << "the others keep their badges";
}

// A state folder an older run saved keeps the shop's goods as they were sold
// then (a skin without its colours and its sheet) and what the player
// bought with them: his titles and skins to wear all the same.
class OlderStateSession : public ServiceSession {
protected:
    // options() is static because it is called here before the base class, and so this object, has
    // been constructed.
    OlderStateSession() : ServiceSession(options()) {}
    // Must name the same folder on each call: the constructor hands it to the service, and SetUp
    // asks again to know where to put the older state.
    static localservice::ServiceOptions options() {
        localservice::ServiceOptions options;
        options.stateFolder = webapi_test::scratchRoot() + "/older-state";
        return options;
    }
    // Prepares the saved state from today's catalogue by taking away what the older one lacked.
    // The folder is emptied first so that a former run leaves nothing behind, and the base class
    // is set up last, when state.json already lies in place. An ASSERT that fails here returns
    // before that.
    void SetUp() override {
        const std::string folder = options().stateFolder;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Json::Value catalogue;
        std::string error;
        ASSERT_TRUE(localservice::readJsonFile(std::string(ZERVA_DEMO_DATA_DIR) + "/catalogue.json", &catalogue, &error))
            << error;
        catalogue.removeMember("about");
        // Tab 2 holds the skins. Without these three keys the service has to find a bought skin's
        // colours, picture and sheet in some other way, which is what the test below asks of it.
        for (Json::Value& goods : catalogue["shop_goods"]["2"]) {
            for (const char* key : {"color", "pic_url", "plist_url"}) goods["goods_info"].removeMember(key);
        }
        // Clears the ownership that the catalogue itself brings, so that exactly the two goods
        // appended next are owned, and by the demo player alone.
        catalogue.removeMember("shop_owned");
        catalogue["shop_owned"][std::to_string(kDemoPlayer)].append(5101);  // 樱花花环, a title
        catalogue["shop_owned"][std::to_string(kDemoPlayer)].append(5200);  // 星际战甲·赤红, a skin
        Json::Value state;
        state["catalogue"] = catalogue;
        ASSERT_TRUE(localservice::writeJsonFile(folder + "/state.json", state, &error)) << error;
        ServiceSession::SetUp();
    }
};

// Checks both sides of the old purchases: that the lists show them, and that the service accepts
// them when the player puts them on. A list that shows an article the service then refuses to have
// worn would fail in the second half.
TEST_F(OlderStateSession, TheShopGoodsAnOlderStateHoldsBoughtAreHisTitlesAndSkinsToWear) {
    const auto titles = run<ptc::GetUserTitleList::response>(
        signedIn<ptc::GetUserTitleList::request>("User", "get_title_by_account"));
    ASSERT_TRUE(titles.response) << titles.body;
    std::vector<std::string> names;
    for (const auto& title : titles.response->account_titles()) names.push_back(title.account_title_name());
    // The whole list is compared, so the bought title must come after the three he has anyway,
    // once, and with nothing else beside it.
    EXPECT_EQ(names, (std::vector<std::string>{"云游侠", "夜行者", "冠军", "樱花花环"}));
    auto wear = signedIn<ptc::set_account_info::request>("User", "set_account_info");
    // A bought title goes by the id of the shop goods, the 5101 that SetUp put among the owned
    // ones.
    wear.set_account_title_id(5101);
    const auto worn = run<ptc::set_account_info::response>(wear);
    ASSERT_TRUE(worn.response) << worn.body;
    EXPECT_EQ(0, worn.response->ret()) << worn.body;

    const auto skins = run<ptc::GetUserSkin::response>(signedIn<ptc::GetUserSkin::request>("Skin", "get_user_skin_list"));
    ASSERT_TRUE(skins.response) << skins.body;
    // Points into the skins answer, which is kept until the end of the test. It stays null when
    // the skin is not listed, and the ASSERT after the loop stops before it is used.
    const ptc::skin* armour = nullptr;
    for (const auto& skin : skins.response->content().skins()) {
        // Unlike the title, the skin goes by an id of its own: the goods are 5200 in the shop and
        // the skin is 70 here, as a text.
        if (skin.skin_id() == "70") armour = &skin;
    }
    ASSERT_NE(armour, nullptr) << skins.body;
    EXPECT_EQ(armour->skin_name(), "星际战甲·赤红");
    EXPECT_NE(armour->pic_url().find("/shop/skin_1.jpg"), std::string::npos) << "its shop picture lends the sheet";
    // The sheet's address was removed from the saved goods in SetUp, so an address that can be
    // fetched has been supplied by the service itself.
    EXPECT_EQ(fetch(armour->plist_url()).status, 200) << armour->plist_url();
    auto checkout = signedIn<ptc::ReportUserSelectedSkin::request>("Skin", "checkout_user_skin");
    checkout.set_skin_id("70");
    const auto put = run<ptc::ReportUserSelectedSkin::response>(checkout);
    ASSERT_TRUE(put.response) << put.body;
    EXPECT_EQ(0, put.response->ret()) << put.body;
}

// Two kinds of packages are sold through the same purchase call as single games: the bundles, read
// by their pack id, and the packages recommended beside a game. The demo player's 300 gold pays
// for the first and then falls short of the second.
TEST_F(LocalServiceTest, BundlesAndRecommendedPackagesAreShownAndSoldForGold) {
    auto recommend = signedIn<ptc::GetBuyGameRecommendList::request>("GameList", "recommend");
    recommend.set_gameid(1001);
    const auto packages = run<ptc::GetBuyGameRecommendList::response>(recommend);
    ASSERT_TRUE(packages.response) << packages.body;
    EXPECT_EQ(3u, packages.response->data().size());
    EXPECT_FALSE(packages.response->label().empty());

    auto pack = signedIn<ptc::getPackInfo::request>("GameList", "game_pack");
    // The last row asks for a bundle that does not exist. It must be refused with -1 and come
    // without games, not with those of another bundle.
    struct Case {
        int id;
        int ret;
        size_t games;
    } cases[] = {{1, 0, 9}, {2, 0, 8}, {7, -1, 0}};
    for (const Case& c : cases) {
        pack.set_packid(c.id);
        const auto answer = run<ptc::getPackInfo::response>(pack);
        ASSERT_TRUE(answer.response) << answer.body;
        EXPECT_EQ(c.ret, answer.response->ret()) << c.id;
        EXPECT_EQ(c.games, answer.response->pack().games().size()) << c.id;
    }

    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_money("gold");
    buy.set_chargepointid(9101);  // a week of the first bundle, 75 gold of 300
    const auto bought = run<ptc::purchase_chargepoint::response>(buy);
    ASSERT_TRUE(bought.response) << bought.body;
    EXPECT_EQ(0, bought.response->ret()) << bought.body;
    // 300 less 75. What is left also decides the next purchase, since the full 300 would just have
    // paid for it.
    EXPECT_EQ(225, bought.response->account().gold());
    buy.set_chargepointid(9301);  // a recommended package, 300 gold: too dear now
    EXPECT_EQ(-108, run<ptc::purchase_chargepoint::response>(buy).response->ret());
}

// A game coupon buys a game the account does not own, as a purchase does:
// spent on an owned one it is refused with the purchase's reason and stays
// to be used.
TEST_F(LocalServiceTest, AGameCouponIsRefusedForAnOwnedGameAndKept) {
    // Collects the coupons of the first group in the answer, by the id of the player's own copy.
    // That is the id the exchange takes. The check for an empty result guards the call to front().
    const auto usableCoupons = [this] {
        std::vector<int> ids;
        const auto outcome = run<ptc::GetCardTickManagerList::response>(
            signedIn<ptc::GetCardTickManagerList::request>("Coupon", "coupon_center"));
        if (!outcome.response || outcome.response->result().empty()) return ids;
        for (const auto& coupon : outcome.response->result().front().item()) ids.push_back(coupon.user_coupon_id());
        return ids;
    };
    // Taken before the first attempt, as the list that the expected one is made from.
    const std::vector<int> before = usableCoupons();
    auto exchange = signedIn<ptc::UseCouponExchangetGame::request>("Coupon", "exchange_coupon");
    // The rows for 70021 build on each other: it is refused for game 1001 and then accepted for
    // 1002, which could not succeed if the refusal had used it up.
    const struct {
        int userCouponId;
        int gameId;
        int ret;
        const char* msg;
    } cases[] = {
        {70022, 1001, -1, "已拥有该游戏"},  // 星际突击兑换券: the demo player owns 星际突击
        {70021, 1001, -1, "已拥有该游戏"},  // 双游戏兑换券 for the owned one of its two
        {70021, 1002, 0, "ok"},             // and for the other
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.userCouponId) + " for " + std::to_string(c.gameId));
        exchange.set_user_coupon_id(c.userCouponId);
        exchange.set_game_id(c.gameId);
        const auto answer = run<ptc::UseCouponExchangetGame::response>(exchange);
        ASSERT_TRUE(answer.response) << answer.body;
        EXPECT_EQ(c.ret, answer.response->ret()) << answer.body;
        EXPECT_EQ(c.msg, answer.response->msg());
    }
    // The expected list is the old one without 70021. Comparing the two in full shows that the
    // coupon is gone, that 70022 survived its refusal and that the others kept their places.
    std::vector<int> kept = before;
    kept.erase(std::remove(kept.begin(), kept.end(), 70021), kept.end());
    EXPECT_EQ(usableCoupons(), kept) << "only the coupon that bought a game is used";
    const auto owned = myGames();
    EXPECT_NE(std::find(owned.begin(), owned.end(), 1002), owned.end());
}

// Whatever takes from the balance is a row of the payment history's coin
// spending, newest first, before the demo's own rows.
TEST_F(LocalServiceTest, EveryChargeOfTheBalanceIsARowOfTheCoinSpendingNewestFirst) {
    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_chargepointid(10012);  // an hour of 星际突击
    buy.set_money("gold");
    ASSERT_EQ(0, run<ptc::purchase_chargepoint::response>(buy).response->ret());
    auto souls = signedIn<ptc::NinjaStoreBuySoul::request>("G16", "buy_today_ninja");
    souls.set_ninja_id(1);
    souls.set_type(1);
    ASSERT_EQ(0, run<ptc::NinjaStoreBuySoul::response>(souls).response->ret());
    auto video = signedIn<ptc::ReportSaveBattleVideo::request>("Fight", "save_battle_video");
    video.set_fight_id(88);
    video.set_video_name("Duel");
    ASSERT_EQ(0, run<ptc::ReportSaveBattleVideo::response>(video).response->ret());
    // The gift comes last for a reason: the receiver stays set in this request, so a purchase made
    // with it afterwards would be a gift too. Payment in gold is still set from the first
    // purchase.
    buy.set_chargepointid(10091);  // 城市赛车 itself, for a friend
    buy.set_to_account_id(kFriend);
    ASSERT_EQ(0, run<ptc::purchase_chargepoint::response>(buy).response->ret());

    auto list = signedIn<ptc::get_coin_payment_list::request>("money", "coin_payment_list");
    // Twelve rows a page hold all nine on the first one: the four charges above and five that the
    // demo brings.
    list.set_rows(12);
    list.set_page(1);
    const auto history = run<ptc::get_coin_payment_list::response>(list);
    ASSERT_TRUE(history.response) << history.body;
    EXPECT_EQ(history.response->result().count(), 9);
    const auto& rows = history.response->result().payments();
    // The loop compares each of the four rows with the one after it and the last check reads index
    // 4, so at least five must be there.
    ASSERT_GE(rows.size(), 5u);
    struct Row {
        const char* name;
        const char* kind;
        int gold;
    };
    // The last charge stands first. A gift says so in its name, and the other kinds carry the
    // video's name, the number of pieces or the playing time bought.
    const Row expected[] = {{"《城市赛车》（赠送给小伙伴）", "游戏", 60},
                            {"保存录像《Duel》", "对战录像", 20},
                            {"疾风忍魂×1", "忍者商店", 20},
                            {"星际突击 畅玩 1 小时", "游戏时长", 6}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].chargepoint_name(), expected[i].name) << i;
        EXPECT_EQ(rows[i].chargepoint_type(), expected[i].kind) << i;
        EXPECT_EQ(rows[i].gold(), expected[i].gold) << i;
        EXPECT_EQ(rows[i].coin(), 0) << i;
        // Equal times are allowed, because charges made so quickly can bear the same time; the
        // names above settle the order between them.
        EXPECT_GE(rows[i].create_time(), rows[i + 1].create_time()) << i;
    }
    EXPECT_EQ(rows[4].order_id(), "C000") << "the demo's own rows after them";
}

// Every credited recharge is a row of the money payments, newest first: an
// order paid at its QR code's address (as the phone does) and a phone card,
// each with its amount, gold, way of payment and time; a card of a face
// value its operator does not sell credits nothing and lists nothing.
TEST_F(LocalServiceTest, EveryCreditedRechargeIsARowOfTheMoneyPaymentsNewestFirst) {
    // Noted before the first payment, so that a recharge of this run can be told from a row with
    // an older time.
    const long long before = localservice::nowSeconds();
    auto order = signedIn<ptc::get_wxpay::request>("WxPay", "get_pay_qrcode");
    order.set_price("30.00");
    order.set_account_id(std::to_string(kDemoPlayer));
    const auto made = run<ptc::get_wxpay::response>(order);
    ASSERT_TRUE(made.response && made.response->ret() == 0) << made.body;
    // The number the service gave the order. It is needed to pay it, and again at the end to find
    // its row.
    const std::string orderNo = made.response->wxpay().order_id();
    EXPECT_EQ(fetch(service.mediaUrl() + "/orders/pay?order=" + orderNo).status, 200);
    // Opening the address twice must answer well both times but credit the order once. The count
    // of 16 below would be 17 otherwise.
    EXPECT_EQ(fetch(service.mediaUrl() + "/orders/pay?order=" + orderNo).status, 200) << "paid once, listed once";

    auto card = signedIn<ptc::usephonecard_recharge::request>("HeePay", "requesthee");
    // The same card is sent twice and only its value changes, so the refusal of the first attempt
    // is due to the value. It also shows that a refused card can still be used.
    card.set_card_type(13);
    card.set_card_num("12345678901234567");
    card.set_card_sec("123456789012345678");
    card.set_price(7);  // China Mobile sells no card of 7 yuan
    ASSERT_NE(0, run<ptc::usephonecard_recharge::response>(card).response->ret());
    card.set_price(10);
    ASSERT_EQ(0, run<ptc::usephonecard_recharge::response>(card).response->ret());

    auto list = signedIn<ptc::get_rmb_payment_list::request>("money", "rmb_payment_list");
    list.set_rows(12);
    list.set_page(1);
    const auto history = run<ptc::get_rmb_payment_list::response>(list);
    ASSERT_TRUE(history.response) << history.body;
    // The count covers all pages, while this page holds at most twelve of the rows.
    EXPECT_EQ(history.response->result().count(), 16) << "the demo's fourteen and these two";
    const auto& rows = history.response->result().payments();
    ASSERT_GE(rows.size(), 3u);
    struct Row {
        const char* name;
        int rmb;
        int gold;
        const char* way;
    };
    // Money is listed in hundredths of a yuan: the card of 10 appears as 1000 and the order of
    // 30.00 as 3000, each with as much gold. The card was used after the order was paid, so it
    // comes first.
    const Row expected[] = {{"1000金币", 1000, 1000, "中国移动充值卡"}, {"3000金币", 3000, 3000, "微信支付"}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].good_name(), expected[i].name);
        EXPECT_EQ(rows[i].rmb(), expected[i].rmb);
        EXPECT_EQ(rows[i].gold(), expected[i].gold);
        EXPECT_EQ(rows[i].pay_channel(), expected[i].way);
        EXPECT_GE(rows[i].payment_time(), before);
        EXPECT_GE(rows[i].payment_time(), rows[i + 1].payment_time());
        EXPECT_FALSE(rows[i].order_id().empty());
    }
    // Ties the row to the order made above, beyond an equal amount and way of payment.
    EXPECT_EQ(rows[1].order_id(), orderNo);
    EXPECT_EQ(rows[2].order_id(), "ZV000900") << "the demo's own rows after them";
}

TEST_F(LocalServiceTest, FavouriteShowsInMyGamesAndOnTheGame) {
    // Order counts in this comparison. Game 1030 is not among them yet, so finding it later is the
    // work of the mark.
    EXPECT_EQ((std::vector<int>{1001, 1007, 1013, 1002, 1019}), myGames());  // owned, then marked
    auto mark = signedIn<ptc::FavoritesGameHttp::request>("GameList", "collect_game");
    mark.set_game_id("1030");
    auto marked = run<ptc::FavoritesGameHttp::response>(mark);
    ASSERT_TRUE(marked.response) << marked.body;
    ASSERT_EQ(0, marked.response->ret());
    EXPECT_EQ("已加入收藏", marked.response->msg()) << "the toast the detail page shows";
    auto games = myGames();
    EXPECT_NE(std::find(games.begin(), games.end(), 1030), games.end());

    // The same request is sent again after the mark is taken away, so the two answers can differ
    // by the service's state alone.
    auto info = signedIn<ptc::get_gameinfo::request>("GameList", "game_info_with_point");
    info.set_gameid("1030");
    auto detail = run<ptc::get_gameinfo::response>(info);
    ASSERT_TRUE(detail.response) << detail.body;
    EXPECT_EQ(1, detail.response->game().is_favorites());
    EXPECT_EQ(1280, detail.response->game().def_video_width());
    EXPECT_EQ(3u, detail.response->game().region_list().size());

    // Taking the mark away is the same call with another action; module, token and game stay as
    // they were set.
    mark.set_a("cancel_collect_game");
    auto unmarked = run<ptc::FavoritesGameHttp::response>(mark);
    ASSERT_TRUE(unmarked.response) << unmarked.body;
    ASSERT_EQ(0, unmarked.response->ret());
    EXPECT_EQ("已取消收藏", unmarked.response->msg());
    // Asked for again, since the earlier list is a copy and would still hold the game.
    games = myGames();
    EXPECT_EQ(std::find(games.begin(), games.end(), 1030), games.end());
    detail = run<ptc::get_gameinfo::response>(info);
    EXPECT_EQ(0, detail.response->game().is_favorites());
}

// The regions a game's own record carries are those the detail page's
// speed test measures before a start: they reach the service's speed-test
// server as the region list's do, fast enough for the start to go on. And
// every game has its controls pictures.
TEST_F(LocalServiceTest, EveryGamesRegionsMeasureAgainstTheServicesSpeedTestServer) {
    // The port is compared as text, the form in which a region carries it.
    const std::string port = std::to_string(service.media().port());
    const auto regions = run<ptc::region_list::response>(signedIn<ptc::region_list::request>("Client", "region_list"));
    ASSERT_TRUE(regions.response) << regions.body;
    ASSERT_FALSE(regions.response->regions().empty());
    for (const auto& region : regions.response->regions()) EXPECT_EQ(region.speed_test_ws_port(), port);

    std::vector<long long> games;
    // Takes the ids from the service's own catalogue, so a game that no list shows is tested too.
    // They are copied out within the callback, and the requests below hold no reference into the
    // state.
    service.withState([&games](Json::Value& state) {
        for (const auto& game : state["catalogue"]["games"]) games.push_back(game["game_id"].asInt64());
    });
    ASSERT_FALSE(games.empty());
    ptc::Region first;
    for (long long id : games) {
        auto info = signedIn<ptc::get_gameinfo::request>("GameList", "game_info_with_point");
        info.set_gameid(std::to_string(id));
        const auto detail = run<ptc::get_gameinfo::response>(info);
        ASSERT_TRUE(detail.response) << detail.body;
        ASSERT_FALSE(detail.response->game().region_list().empty()) << id;
        for (const auto& region : detail.response->game().region_list()) {
            EXPECT_EQ(region.speed_test_ws_port(), port) << "game " << id << ", region " << region.id();
        }
        // Keeps the first region found for the measurement at the end. That one stands for the
        // rest, since the loop has shown that they all name the same port.
        if (!first.has_id()) first = detail.response->game().region_list().front();
        // The controls picture the stream's start and the menu show, served.
        for (const std::string& picture : {detail.response->game().control_pic(), detail.response->game().room_pic()}) {
            // Stops at a missing address, because fetching it would report a failed download and
            // hide that the data lacks the picture.
            ASSERT_FALSE(picture.empty()) << id;
            EXPECT_EQ(fetch(picture).status, 200) << picture;
        }
    }
    // The detail page starts only after a region of at least 3072 kbps.
    SpeedTest test;
    // Runs the client's own measurement with the address, the backup address and the port of the
    // game's region, as opposed to values from the region list. The progress callback has nothing
    // to do here.
    const SpeedTest::SpeedTestResult measured = test.Do(first.speed_test_addr(), first.speed_test_addr_backup(),
                                                       first.speed_test_ws_port(), SpeedTest::kAllRegionBandwidth,
                                                       [](float) {});
    EXPECT_GE(measured.ping, 0);
    EXPECT_GE(measured.kbps, 3072);
}

// Checks the catalogue from two sides: category by category, and through a search without any
// words. Five categories of six games make the 30 that the search must return.
TEST_F(LocalServiceTest, CatalogueListsGamesByCategory) {
    ptc::gamecat_list::request categories;
    categories.set_m("Client");
    categories.set_a("gamecat_list");
    const auto cats = run<ptc::gamecat_list::response>(categories);
    ASSERT_TRUE(cats.response);
    // The user's own games (8) first, then five categories of six games.
    ASSERT_EQ(6u, cats.response->categories().size());
    EXPECT_EQ(8, cats.response->categories()[0].cat_id());
    int arcade = 0;
    for (const auto& category : cats.response->categories()) {
        // The user's own games are left out, as their number depends on the account and not on the
        // catalogue.
        if (category.cat_id() == 8) continue;
        auto list = signedIn<ptc::get_gamelist::request>("GameList", "game_cat");
        list.set_cat(std::to_string(category.cat_id()));
        const auto games = run<ptc::get_gamelist::response>(list);
        ASSERT_TRUE(games.response);
        EXPECT_EQ(6u, games.response->games().size()) << category.cat_name();
        for (const auto& game : games.response->games()) {
            // A game's "category" is its kind: 2 an arcade game, else 1.
            EXPECT_TRUE(game.category() == 1 || game.category() == 2) << game.game_id();
            // The comparison adds 1 for an arcade game and 0 for another, counting over all the
            // categories; the total is checked after the loop.
            arcade += game.category() == 2;
            // rfind with position 0 looks at the very beginning, so this asks whether the address
            // starts with the media server's folder of game pictures.
            EXPECT_EQ(0u, game.title_pic().rfind(service.mediaUrl() + "/pictures/games/", 0)) << game.title_pic();
        }
    }
    EXPECT_EQ(2, arcade);
    const auto all = run<ptc::searchgames::response>(signedIn<ptc::searchgames::request>("GameSearch", "data"));
    ASSERT_TRUE(all.response);
    EXPECT_EQ(30u, all.response->data().size());
}

// Five players are ranked. At two a page that makes three pages, the last with one row; a page
// past the end is empty but still reports three. Ten a page fit on one.
TEST_F(LocalServiceTest, RankingPagesByQueryValues) {
    const struct {
        int page, rows;
        std::vector<int> ranks;
        int pages;
    } cases[] = {{1, 2, {1, 2}, 3}, {2, 2, {3, 4}, 3}, {3, 2, {5}, 3}, {4, 2, {}, 3}, {1, 10, {1, 2, 3, 4, 5}, 1}};
    for (const auto& c : cases) {
        auto request = signedIn<ptc::GetArenaRankList::request>("Fight", "fight_game_rank");
        request.set_game_id(1013);
        request.set_page(c.page);
        request.set_rows(c.rows);
        const auto outcome = run<ptc::GetArenaRankList::response>(request);
        ASSERT_TRUE(outcome.response) << outcome.body;
        std::vector<int> ranks;
        for (const auto& rank : outcome.response->ranklist().fight_game_rank_data()) ranks.push_back(rank.rank());
        EXPECT_EQ(c.ranks, ranks) << "page " << c.page << " of " << c.rows;
        EXPECT_EQ(c.pages, outcome.response->ranklist().pages());
    }
}

// One arena record of each player serves every page that shows it: the
// hall's record, the ranking (ordered by it, its place the record's rank)
// and the heads of a match.
TEST_F(LocalServiceTest, EachPlayersArenaScoreIsOneOnTheHallTheRankingAndTheMatchsHeads) {
    auto hall = signedIn<ptc::GetArenaInfo::request>("Fight", "fight_game_record");
    hall.set_game_id(1013);
    hall.set_fight_game_id(1013);
    const auto record = run<ptc::GetArenaInfo::response>(hall);
    ASSERT_TRUE(record.response && record.response->ret() == 0) << record.body;
    // Refers into the record answer, which lives as long as the test; the other answers are all
    // compared with it.
    const auto& mine = record.response->fight_game_record().myrecord();

    auto rank = signedIn<ptc::GetArenaRankList::request>("Fight", "fight_game_rank");
    rank.set_game_id(1013);
    rank.set_fight_game_id(1013);
    rank.set_page(1);
    rank.set_rows(20);
    const auto ranking = run<ptc::GetArenaRankList::response>(rank);
    ASSERT_TRUE(ranking.response) << ranking.body;
    const auto& rows = ranking.response->ranklist().fight_game_rank_data();
    ASSERT_GE(rows.size(), 3u);
    // Keeps the ranking by account, so that the heads of the match can be looked up whatever order
    // they come in.
    std::map<int, ptc::arena_rank_entity> byAccount;
    for (size_t i = 0; i < rows.size(); ++i) {
        // This is the first page, so a row's rank is its index plus one, without gaps or shared
        // places.
        EXPECT_EQ(rows[i].rank(), static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GE(rows[i - 1].score(), rows[i].score()) << "highest first";
        }
        byAccount[rows[i].account_id()] = rows[i];
    }
    // Tested before the lookup, because the map's brackets would add an empty entry for a missing
    // account and the checks would then report wrong figures, not a missing row.
    ASSERT_EQ(byAccount.count(kDemoPlayer), 1u);
    const ptc::arena_rank_entity& row = byAccount[kDemoPlayer];
    EXPECT_EQ(row.score(), mine.score());
    EXPECT_EQ(row.fight_count(), mine.fight_count());
    EXPECT_EQ(row.win_count(), mine.win_count());
    EXPECT_EQ(row.highest_score(), mine.highest_score());
    EXPECT_EQ(mine.rank(), row.rank());
    EXPECT_EQ(mine.rank_str(), "第" + std::to_string(row.rank()) + "名");

    auto heads = signedIn<ptc::GetUserBattleInfo::request>("Fight", "get_users_fight_info");
    heads.set_game_id(1013);
    // Several accounts are asked for in one text, separated by commas; the answer must hold a head
    // for both.
    heads.set_account_ids(std::to_string(kDemoPlayer) + "," + std::to_string(kFriend));
    const auto match = run<ptc::GetUserBattleInfo::response>(heads);
    ASSERT_TRUE(match.response) << match.body;
    ASSERT_EQ(match.response->fight_info().size(), 2u);
    for (const auto& player : match.response->fight_info()) {
        SCOPED_TRACE(player.account_id());
        ASSERT_EQ(byAccount.count(player.account_id()), 1u) << "a player of the match is in the ranking";
        EXPECT_EQ(player.score(), byAccount[player.account_id()].score());
        EXPECT_EQ(player.fight_count(), byAccount[player.account_id()].fight_count());
    }
    // The newest row of the player's history ended at the score he has.
    auto matches = signedIn<ptc::GetArenaHistory::request>("Fight", "fight_game_detail");
    matches.set_game_id(1013);
    const auto history = run<ptc::GetArenaHistory::response>(matches);
    ASSERT_TRUE(history.response && !history.response->fight_game_detail().empty()) << history.body;
    // The history comes newest first, so its front is the match that led to the present score.
    EXPECT_EQ(history.response->fight_game_detail().front().my_score(), mine.score());
}

TEST_F(LocalServiceTest, ArenaBattleVideosPageByGame) {
    // Game 1013 has three videos. With two a page the second page holds just the third, and 1014
    // has none, which must be an empty list with the page and the game's name still filled in.
    const struct {
        int gameId, page, rows;
        std::vector<int> ids;
    } cases[] = {{1013, 1, 10, {9001, 9002, 9003}}, {1013, 2, 2, {9003}}, {1014, 1, 10, {}}};
    for (const auto& c : cases) {
        auto request = signedIn<ptc::GetArenaVideoList::request>("video", "fight_video_by_game");
        request.set_game_id(c.gameId);
        request.set_page(c.page);
        request.set_rows(c.rows);
        const auto outcome = run<ptc::GetArenaVideoList::response>(request);
        ASSERT_TRUE(outcome.response) << outcome.body;
        std::vector<int> ids;
        for (const auto& video : outcome.response->result().video_list()) ids.push_back(video.fight_video_id());
        EXPECT_EQ(c.ids, ids) << "game " << c.gameId << " page " << c.page;
        EXPECT_EQ(c.page, outcome.response->result().page());
        EXPECT_FALSE(outcome.response->result().game_name().empty());
    }
}

// Claims the same reward twice and then one that is not earned. The coins go from 5000 to 5010 at
// the first claim and must stay there through both refusals.
TEST_F(LocalServiceTest, TaskRewardIsPaidOnce) {
    auto reward = signedIn<ptc::taskreward::request>("Task", "get_task_reward");
    reward.set_task_id("1");  // finished, reward not taken: 10 coins
    EXPECT_EQ(0, run<ptc::taskreward::response>(reward).response->ret());
    EXPECT_EQ(5010, coinOf(kDemoPlayer));
    // Nothing in the request has changed; it is refused because the service remembers the first
    // claim.
    EXPECT_NE(0, run<ptc::taskreward::response>(reward).response->ret());
    reward.set_task_id("2");  // not finished
    EXPECT_NE(0, run<ptc::taskreward::response>(reward).response->ret());
    EXPECT_EQ(5010, coinOf(kDemoPlayer));
}

// Goes through the ways an upgrade can end: recruiting a ninja with enough pieces, failing when
// those are used up, raising one already owned, and an id that does not exist.
TEST_F(LocalServiceTest, ANinjaIsRecruitedAndLevelledUpOnlyWithEnoughPieces) {
    // Returns the star level from the ninja list. A ninja not owned is listed with 0 stars, so one
    // that is not listed at all gets -100, which cannot be mistaken for a level.
    auto starsOf = [this](int ninjaId) {
        auto list = run<ptc::getNinjaList::response>(signedIn<ptc::getNinjaList::request>("G16", "my_ninja"));
        for (const auto& ninja : list.response->info()) {
            if (ninja.ninja_id() == ninjaId) return ninja.star_level();
        }
        return -100;
    };
    auto upgrade = signedIn<ptc::NinjaLevelUp::request>("G16", "upgrade_ninja");
    upgrade.set_ninja_id(4);  // not owned, enough pieces to recruit
    EXPECT_EQ(0, starsOf(4));
    EXPECT_EQ(0, run<ptc::NinjaLevelUp::response>(upgrade).response->ret());
    // Recruiting takes the level from 0 to 1 and uses up the pieces, which is why the same call
    // fails directly afterwards.
    EXPECT_EQ(1, starsOf(4));
    EXPECT_NE(0, run<ptc::NinjaLevelUp::response>(upgrade).response->ret()) << "the pieces are spent";
    upgrade.set_ninja_id(3);  // owned, one star, enough pieces for the next
    EXPECT_EQ(0, run<ptc::NinjaLevelUp::response>(upgrade).response->ret());
    EXPECT_EQ(2, starsOf(3));
    upgrade.set_ninja_id(99);
    EXPECT_NE(0, run<ptc::NinjaLevelUp::response>(upgrade).response->ret());
}

TEST_F(LocalServiceTest, TheRoleSelectionGetsItsNinjasWithTheTeamsAndSavesATeamAsAOrB) {
    auto list = run<ptc::getSelectNinjaList::response>(signedIn<ptc::getSelectNinjaList::request>("G16", "select_ninjas"));
    ASSERT_TRUE(list.response);
    ASSERT_EQ(0, list.response->ret());
    std::set<int> groups;
    int supports = 0;
    for (const auto& ninja : list.response->info().ninjas()) {
        // A set keeps each group once, so its size is the number of different groups on offer.
        groups.insert(ninja.self_group());
        supports += ninja.is_support() != 0 ? 1 : 0;
    }
    EXPECT_GE(groups.size(), 3u) << "helpers of other groups than the main ninja's";
    EXPECT_GE(supports, 2);
    const ptc::ninja_playground_entity& setting = list.response->info().setting();
    EXPECT_GT(setting.a_team().lead().ninja_id(), 0);
    // An empty team has no leader, whose id then reads as 0 or less; a filled one has an id above
    // 0.
    EXPECT_LE(setting.b_team().lead().ninja_id(), 0) << "team B is still empty";
    // The card arena's record offers the same teams to its 选择编队.
    auto arena = signedIn<ptc::GetArenaInfo::request>("Fight", "fight_game_record");
    arena.set_game_id(1013);
    const auto record = run<ptc::GetArenaInfo::response>(arena);
    ASSERT_TRUE(record.response && record.response->ret() == 0) << record.body;
    // The arena's record and the role selection come from different calls. The teams are compared
    // by their leaders and by whether team B has one at all.
    const ptc::ninja_playground_entity& offered = record.response->fight_game_record().setting();
    EXPECT_EQ(offered.last_team().lead().ninja_id(), setting.last_team().lead().ninja_id());
    EXPECT_GT(offered.last_team().lead().ninja_id(), 0) << "上次使用";
    EXPECT_EQ(offered.a_team().lead().ninja_id(), setting.a_team().lead().ninja_id()) << "A队";
    EXPECT_EQ(offered.b_team().has_lead(), setting.b_team().has_lead()) << "B队";
    EXPECT_EQ(offered.bg_id(), setting.bg_id());

    auto save = signedIn<ptc::SaveNinjaTeam::request>("G16", "save_team");
    // The first row is a valid team saved under a known name. The second has valid content under a
    // name that does not exist and the third a known name with content that cannot be read, so
    // each refusal has one cause.
    const struct {
        const char* team;
        const char* content;
        int ret;
    } saves[] = {{"b_team", R"({"lead":{"RoleIndex":1},"teammate":[],"use_token":-1})", 0},
                 {"c_team", R"({"lead":{"RoleIndex":1}})", -1},
                 {"a_team", "not json", -1}};
    for (const auto& c : saves) {
        SCOPED_TRACE(c.team);
        save.set_team(c.team);
        // The team travels as JSON text within a single value, so it is URL-encoded as the client
        // would send it.
        save.set_content(UrlCodec::urlEncode(c.content));
        auto answer = run<ptc::SaveNinjaTeam::response>(save);
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(c.ret, answer.response->ret());
    }
}

TEST_F(LocalServiceTest, TheArenaGoodsAreSoldForGoldForEverAndTheSettingTakesOnlyUsableOnes) {
    // Returns the selection by value, so the state taken before the purchase can still be compared
    // after it.
    auto lists = [this] {
        auto answer =
            run<ptc::getSelectNinjaList::response>(signedIn<ptc::getSelectNinjaList::request>("G16", "select_ninjas"));
        EXPECT_TRUE(answer.response);
        return answer.response ? answer.response->info() : ptc::select_ninjas_entity();
    };
    const ptc::select_ninjas_entity before = lists();
    ASSERT_GE(before.bg().size(), 4u);
    ASSERT_GE(before.sub().size(), 3u);
    // Sorts the backgrounds into four kinds by the first condition that holds: owned for ever,
    // owned for a time, on sale, and otherwise the default. A set of four therefore means that
    // each kind occurs at least once.
    std::set<std::string> kinds;
    for (const auto& bg : before.bg()) {
        kinds.insert(bg.permanent() == 1 ? "owned" : bg.valid_time() > 0 ? "timed"
                                                 : bg.chargepoint().chargepoint_id() > 0 ? "on sale" : "default");
    }
    EXPECT_EQ(4u, kinds.size()) << "every status of the choice";
    EXPECT_EQ(1, before.setting().bg_id());

    // The very same request is refused now and accepted after the purchase, which leaves ownership
    // as the one thing that decides.
    auto save = signedIn<ptc::NinjaPlayGroudConfigSave::request>("G16", "save_setting");
    save.set_bg_id(3);  // on sale, not yet the account's
    save.set_sub_id(2);
    EXPECT_EQ(-1, run<ptc::NinjaPlayGroudConfigSave::response>(save).response->ret());

    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_money("gold");
    buy.set_chargepointid(7105);  // 500 gold: too dear for 300
    EXPECT_EQ(-108, run<ptc::purchase_chargepoint::response>(buy).response->ret());
    // 200 of the 300 gold, after the dearer one was refused without taking any.
    buy.set_chargepointid(7103);  // 200 gold
    EXPECT_EQ(0, run<ptc::purchase_chargepoint::response>(buy).response->ret());
    const ptc::select_ninjas_entity after = lists();
    // Index 2 is the third background, the one the saved setting calls 3. The text that went with
    // its former status must be empty once it is owned.
    EXPECT_EQ(1, after.bg()[2].permanent()) << "bought for ever";
    EXPECT_TRUE(after.bg()[2].str().empty());

    EXPECT_EQ(0, run<ptc::NinjaPlayGroudConfigSave::response>(save).response->ret());
    const ptc::ninja_playground_entity setting = lists().setting();
    EXPECT_EQ(3, setting.bg_id());
    // The setting must also bring the picture index that belongs to the background, equal to the
    // one in the list, and not just the id.
    EXPECT_EQ(after.bg()[2].g_index(), setting.bg_g_index());
    EXPECT_EQ(2, setting.sub_id());
    EXPECT_GT(setting.a_team().lead().ninja_id(), 0) << "the teams stay";
}

TEST_F(LocalServiceTest, TheNinjaStoreSellsTheDaysChipsUntilTheBalanceRunsOut) {
    auto store = run<ptc::NinjaStore::response>(signedIn<ptc::NinjaStore::request>("G16", "market"));
    ASSERT_TRUE(store.response);
    int pages = 0;
    // The info of a category is itself a text that the matching page type has to decode. One point
    // for each of the types 2, 3 and 4 makes the three expected; the daily draw test decodes type
    // 1.
    for (const auto& category : store.response->data()) {
        if (category.type() == 2) pages += ptc::daily_ninja_soul_entity().parse(category.info()) ? 1 : 0;
        if (category.type() == 3) pages += ptc::mystery_scroll_page_entity().parse(category.info()) ? 1 : 0;
        if (category.type() == 4) pages += ptc::my_scroll_page_entity().parse(category.info()) ? 1 : 0;
    }
    EXPECT_EQ(3, pages) << "the souls, mystery and my-scroll pages carry texts their pages decode";

    // Reads the pieces held from the ninja list, not from the purchase's answer; -100 marks a
    // ninja that is not listed.
    auto piecesOf = [this](int ninjaId) {
        auto list = run<ptc::getNinjaList::response>(signedIn<ptc::getNinjaList::request>("G16", "my_ninja"));
        for (const auto& ninja : list.response->info()) {
            if (ninja.ninja_id() == ninjaId) return ninja.pieces();
        }
        return -100;
    };
    const int before = piecesOf(1);
    auto buy = signedIn<ptc::NinjaStoreBuySoul::request>("G16", "buy_today_ninja");
    buy.set_ninja_id(1);
    struct Step {
        int type;
        int ret;
    };
    // 300 gold: one chip for 20, ten for 180, then ten more are too many.
    for (const Step& step : {Step{1, 0}, Step{2, 0}, Step{2, -108}, Step{3, -1}}) {
        // The gold runs 300, 280, 100, and the second ten at 180 is more than that. Type 3 then
        // gets -1, not -108: this ninja has no such offer, whatever the balance.
        SCOPED_TRACE(step.type);
        buy.set_type(step.type);
        auto answer = run<ptc::NinjaStoreBuySoul::response>(buy);
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(step.ret, answer.response->ret());
        if (step.ret == 0) {
            EXPECT_EQ(20, answer.response->data().ninja_price().buy_one().gold());
        }
    }
    // One piece and then ten; the two refused steps must add none.
    EXPECT_EQ(before + 11, piecesOf(1));
    buy.set_ninja_id(2);
    buy.set_type(3);
    EXPECT_EQ(0, run<ptc::NinjaStoreBuySoul::response>(buy).response->ret()) << "coins pay for the coin offer";
    // The offer in coins costs 50, taken from the 5000 coins. It succeeds although the gold has
    // run low, since the two balances are separate.
    EXPECT_EQ(4950, coinOf(kDemoPlayer));

    EXPECT_EQ(0, run<ptc::ClearScrollReddot::response>(signedIn<ptc::ClearScrollReddot::request>("G16", "clear_reddot"))
                     .response->ret());
    // The store is fetched again, because the answer held so far was made before the red dots were
    // cleared.
    store = run<ptc::NinjaStore::response>(signedIn<ptc::NinjaStore::request>("G16", "market"));
    for (const auto& category : store.response->data()) EXPECT_LE(category.reddot(), 0) << category.name();
}

TEST_F(LocalServiceTest, AStoreScrollIsBoughtInItsCurrencyAndAnOwnScrollOpensOnce) {
    auto buy = signedIn<ptc::NinjaStoreBuyScroll::request>("G16", "buy_scroll");
    // The scroll stays the same for all the steps; they differ in the currency alone.
    buy.set_scroll_id(301);
    struct Step {
        const char* currency;
        int ret;
    };
    // 300 gold at 80 a scroll: three, then too little; the scroll has no coin price.
    for (const Step& step : {Step{"gold", 0}, Step{"gold", 0}, Step{"gold", 0}, Step{"gold", -108}, Step{"coin", -1}}) {
        // Three scrolls take 240 of the 300 gold, and the 60 left is below the price, hence -108.
        // Asking in coins gives -1 instead, as there is no such price, even though the player has
        // coins enough.
        buy.set_money_type(step.currency);
        auto answer = run<ptc::NinjaStoreBuyScroll::response>(buy);
        ASSERT_TRUE(answer.response);
        EXPECT_EQ(step.ret, answer.response->ret()) << step.currency;
        if (step.ret == 0) {
            EXPECT_EQ(5, answer.response->res().chip());
            EXPECT_FALSE(answer.response->res().repurchase_btn_normal().empty());
        }
    }

    // Scroll 201 is one the player already holds, so opening it does not depend on the gold spent
    // above.
    auto open = signedIn<ptc::NinjaStoreOpenScroll::request>("G16", "open_scroll");
    open.set_scroll_id(201);
    EXPECT_EQ(0, run<ptc::NinjaStoreOpenScroll::response>(open).response->ret());
    EXPECT_NE(0, run<ptc::NinjaStoreOpenScroll::response>(open).response->ret()) << "an opened scroll is gone";
    auto store = run<ptc::NinjaStore::response>(signedIn<ptc::NinjaStore::request>("G16", "market"));
    for (const auto& category : store.response->data()) {
        if (category.type() != 4) continue;
        ptc::my_scroll_page_entity page;
        ASSERT_TRUE(page.parse(category.info()));
        // Of the two own scrolls the unopened 202 must remain, which shows that opening removed
        // the right one.
        ASSERT_EQ(1u, page.scroll().size());
        EXPECT_EQ(202, page.scroll()[0].id());
    }
}

TEST_F(LocalServiceTest, TheDailyDrawWinsPrizesOfItsBoardForGoldAndARefreshTurnsTheBoard) {
    auto store = run<ptc::NinjaStore::response>(signedIn<ptc::NinjaStore::request>("G16", "market"));
    // The board as it was before any draw. The prize won and the refreshed board are both compared
    // with it.
    ptc::turntable_entity board;
    for (const auto& category : store.response->data()) {
        if (category.type() == 1) {
            ASSERT_TRUE(board.parse(category.info()));
        }
    }
    ASSERT_EQ(16u, board.prize().size());

    auto one = run<ptc::NinjaStoreChouOneTime::response>(signedIn<ptc::NinjaStoreChouOneTime::request>("G16", "turn_one_times"));
    ASSERT_EQ(0, one.response->ret());
    // The slot is an index into the sixteen prizes. Both bounds are asserted before it is used, so
    // a wrong position ends the test and does not read past the list.
    const int slot = one.response->data().position();
    ASSERT_GE(slot, 0);
    ASSERT_LT(slot, 16);
    EXPECT_EQ(board.prize()[static_cast<size_t>(slot)].name(), one.response->data().name()) << "the prize lies on its slot";
    // The result's two buttons: its own 确定 and the board's draw again.
    EXPECT_NE(std::string::npos, one.response->data().normal_confirm().find("/sure_normal.png"));
    EXPECT_NE(std::string::npos, one.response->data().focus_confirm().find("/sure_focus.png"));
    EXPECT_NE(one.response->data().normal_confirm(), one.response->data().normal_again());
    auto ten = run<ptc::NinjaStoreChouTenTime::response>(signedIn<ptc::NinjaStoreChouTenTime::request>("G16", "turn_ten_times"));
    ASSERT_EQ(0, ten.response->ret());
    EXPECT_EQ(10u, ten.response->data().info().size());
    // 300 gold: 10, 90 and twice 90 more leave 20, too little for ten.
    for (int i = 0; i < 2; ++i) {
        // The answers are not looked at here. These draws serve to spend the gold, and the refusal
        // after the loop shows that they did.
        run<ptc::NinjaStoreChouTenTime::response>(signedIn<ptc::NinjaStoreChouTenTime::request>("G16", "turn_ten_times"));
    }
    auto poor = run<ptc::NinjaStoreChouTenTime::response>(signedIn<ptc::NinjaStoreChouTenTime::request>("G16", "turn_ten_times"));
    EXPECT_EQ(-108, poor.response->ret());

    auto refreshed = run<ptc::NinjaStoreRefresh::response>(signedIn<ptc::NinjaStoreRefresh::request>("G16", "turntable_refresh"));
    ASSERT_EQ(0, refreshed.response->ret());
    // The prize that lay on slot 4 must now lie on slot 0: a refresh turns the board by four
    // places and keeps its prizes.
    EXPECT_EQ(board.prize()[4].name(), refreshed.response->data().prize()[0].name());
}

TEST_F(LocalServiceTest, ANinjaSkinBoughtWithGoldIsTheBuyersForAWhile) {
    // Returns the time left on skin 11, wherever it stands among the ninjas. 0 means that it is
    // listed but not owned, and -1 that it is not listed at all, so the first check also proves
    // that the skin is on offer.
    auto timeLeft = [this]() -> long long {
        auto list = run<ptc::getNinjaList::response>(signedIn<ptc::getNinjaList::request>("G16", "my_ninja"));
        for (const auto& ninja : list.response->info()) {
            for (const auto& skin : ninja.skins()) {
                if (skin.skin_id() == 11) return skin.valid_time();
            }
        }
        return -1LL;
    };
    EXPECT_EQ(0, timeLeft());
    auto buy = signedIn<ptc::purchase_chargepoint::request>("money", "purchase");
    buy.set_chargepointid(19011);  // the first ninja's night skin, 300 gold: all the demo player has
    buy.set_money("gold");
    EXPECT_EQ(0, run<ptc::purchase_chargepoint::response>(buy).response->ret());
    EXPECT_GT(timeLeft(), 0);
    EXPECT_EQ(-108, run<ptc::purchase_chargepoint::response>(buy).response->ret()) << "the gold is spent";
}

TEST_F(LocalServiceTest, TaskRedPointsFollowClaimsAndViewsAndTheListShowsATakenReward) {
    // Fetches the dots anew on each use, so every line below sees the state after the call before
    // it. The type asked for and the part read from the answer belong together.
    auto dots = [&] {
        auto request = signedIn<ptc::get_reddot_list::request>("Banner", "get_reddot_list");
        request.set_type(5);
        return run<ptc::get_reddot_list::response>(request).response->red_dot_list().type5();
    };
    // The demo player has finished grow task 1 without taking it and has
    // looked at no kind yet.
    EXPECT_EQ(1, dots().grow_task_unreward_count());
    EXPECT_LT(0, dots().daily_task_unread());
    auto viewed = signedIn<ptc::taskviewed::request>("Task", "view_task_list");
    // Looking at the daily tasks must clear the unread dot of that kind alone; the check on the
    // grow tasks below shows that theirs remains.
    viewed.set_task_type(2);
    EXPECT_EQ(0, run<ptc::taskviewed::response>(viewed).response->ret());
    EXPECT_EQ(0, dots().daily_task_unread());
    EXPECT_LT(0, dots().grow_task_unread());

    auto reward = signedIn<ptc::taskreward::request>("Task", "get_task_reward");
    reward.set_task_id("1");
    EXPECT_EQ(0, run<ptc::taskreward::response>(reward).response->ret());
    // Taking the reward lowers the count of finished tasks without one from 1 to 0, where merely
    // looking at a list would not.
    EXPECT_EQ(0, dots().grow_task_unreward_count());
    auto list = signedIn<ptc::tasklist::request>("Task", "get_task_list");
    const auto listed = run<ptc::tasklist::response>(list);
    ASSERT_TRUE(listed.response);
    for (const auto& task : listed.response->task_list()) {
        if (task.id() == "1") {
            EXPECT_FALSE(task.get_reward_date().empty()) << "taken today";
        }
    }
}

TEST_F(LocalServiceTest, AchievementsAnswerTheirTabsAndEachTypeForTheAccountAsked) {
    auto tabs = signedIn<ptc::GetAchievementTabs::request>("achievement", "get_achievement_tabs");
    tabs.set_account_id(kDemoPlayer);
    EXPECT_EQ(4u, run<ptc::GetAchievementTabs::response>(tabs).response->content().size());
    // Asks for one type and hands the answer back as a copy, because the result of run() is gone
    // when the lambda returns.
    auto byType = [&](const std::string& type, int account) {
        auto request = signedIn<ptc::GetAchievementByType::request>("achievement", "get_achievement_by_type");
        request.set_type(type);
        request.set_account_id(account);
        return *run<ptc::GetAchievementByType::response>(request).response;
    };
    const auto personal = byType("personal_achievement", kDemoPlayer);
    ASSERT_EQ(0, personal.ret());
    int counted = 0;
    // The levels count the medals they hold. Their sum equals the number of medals when none is
    // left out or counted twice.
    for (const auto& level : personal.content().achievement_level()) counted += level.count();
    EXPECT_EQ(static_cast<int>(personal.content().achievements().size()), counted) << "every medal at one level";
    const auto week = byType("week_ranking", kDemoPlayer);
    EXPECT_EQ("2", week.content().my_rank());
    EXPECT_FALSE(week.content().rank_list().empty());
    EXPECT_FALSE(byType("rule", kDemoPlayer).content().image().empty());
    // An unknown tab must be refused, not answered with an empty page that looks like a valid one.
    EXPECT_NE(0, byType("no_such_tab", kDemoPlayer).ret());
}

// Walks through a broken row of sign-ins. One missed day is made up first, which joins the earlier
// days to three in a row, and today's sign-in makes four. Both steps must be refused when
// repeated.
TEST_F(LocalServiceTest, MissedSignInDaysAreBoughtBackOnceThenTodayIsSignedOnce) {
    auto wallet = signedIn<ptc::my_wallet::request>("Signin", "my_wallet");
    // Reads the wallet again each time, so the values always belong to the step just made.
    auto info = [&] { return run<ptc::my_wallet::response>(wallet).response->my_wallet_info(); };
    EXPECT_EQ(1, info().is_continue());
    EXPECT_EQ(1, info().interrupt_day());
    EXPECT_EQ(20, info().renew_gold());

    auto renew = signedIn<ptc::renew_signin::request>("Checkin", "renew_signin");
    const auto bought = run<ptc::renew_signin::response>(renew);
    ASSERT_TRUE(bought.response);
    EXPECT_EQ(0, bought.response->ret());
    EXPECT_EQ(5, bought.response->record().add_exp());
    // Making up the day also pays 10 coins, from 5000 to 5010.
    EXPECT_EQ(5010, coinOf(kDemoPlayer));
    EXPECT_NE(0, run<ptc::renew_signin::response>(renew).response->ret()) << "nothing left to make up";
    EXPECT_EQ(0, info().is_continue());
    EXPECT_EQ(3, info().continuously_day());
    // The day made up is an earlier one, so today still counts as not signed and can be signed
    // below.
    EXPECT_EQ(0, info().is_sign_today());

    auto checkin = signedIn<ptc::sign_in::request>("Checkin", "checkin");
    const auto signedToday = run<ptc::sign_in::response>(checkin);
    ASSERT_TRUE(signedToday.response);
    EXPECT_EQ(0, signedToday.response->ret());
    EXPECT_EQ(10, signedToday.response->record().add_exp());
    EXPECT_EQ(1, info().is_sign_today());
    EXPECT_EQ(4, info().continuously_day());
    EXPECT_NE(0, run<ptc::sign_in::response>(checkin).response->ret()) << "once a day";
}

// Uses a token the service never gave out. Besides the code in the answer, the client's own
// handler for an expired sign-in must be told, and exactly once.
TEST_F(LocalServiceTest, CallsOfTheSignedInNeedAKnownToken) {
    auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info", "tok-nobody");
    request.set_account_ids("10001");
    std::vector<std::string> expired;
    ptc::setLoginExpiredHandler([&](const std::string& msg) { expired.push_back(msg); });
    const auto outcome = run<ptc::GetUserInfo::response>(request);
    // Taken off before the first ASSERT: the handler refers to the local list above, and an ASSERT
    // that fails leaves the test at once, after which a later call would reach a list that no
    // longer exists.
    ptc::setLoginExpiredHandler(nullptr);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(-1024, outcome.response->ret());
    EXPECT_EQ(1u, expired.size());
}

TEST_F(LocalServiceTest, ATestScriptsItsOwnTwistOnTop) {
    // The prepared answers are used up in the order they were added, one for each call: the first
    // call loses its connection and the second gets text that is not JSON.
    service.webApi().answerOnce("User", "get_users_info", WebApiReply::dropped());
    service.webApi().answerOnce("User", "get_users_info", WebApiReply::malformed());
    auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
    request.set_account_ids("10001");
    EXPECT_NE(0, run<ptc::GetUserInfo::response>(request).code);   // transfer failure
    EXPECT_EQ(-5, run<ptc::GetUserInfo::response>(request).code);  // not JSON
    EXPECT_EQ(5000, coinOf(kDemoPlayer));                          // then the service again
}

TEST_F(LocalServiceTest, UnansweredCallsAreReported) {
    // Set before the call, because this test causes a problem on purpose and then checks its text
    // itself.
    expectProblems = true;
    // An action no subsystem answers (the service grows with the pages).
    ptc::GetVorbatvInfo::request request;
    request.set_m("Vorbatv");
    request.set_a("no_such_action");
    const auto outcome = run<ptc::GetVorbatvInfo::response>(request);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(-1, outcome.response->ret());
    ASSERT_EQ(1u, service.problems().size());
    EXPECT_EQ("unanswered call Vorbatv/no_such_action", service.problems()[0]);
}

TEST_F(LocalServiceTest, AnswersThatDoNotFitTheClientAreReported) {
    expectProblems = true;
    // Takes the place of the service's own answer for this action. The body is well formed but has
    // a text where the client reads a whole number, so the mismatch is in the type alone.
    service.handle("User", "get_users_info", [](localservice::Call&) {
        Json::Value body = localservice::ok();
        body["users_info"][0]["coin"] = "lots";
        return body;
    });
    auto request = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
    run<ptc::GetUserInfo::response>(request);
    ASSERT_EQ(1u, service.problems().size());
    // The report names the call and then the path to the value within the answer, list index
    // included, so a wrong field can be found without the whole body.
    EXPECT_EQ("User/get_users_info.users_info[0].coin: not of type int", service.problems()[0]);
}

TEST_F(LocalServiceTest, MediaServerServesThePaintedPicturesVideosAndDownloads) {
    const auto games = run<ptc::searchgames::response>(signedIn<ptc::searchgames::request>("GameSearch", "data"));
    ASSERT_TRUE(games.response && !games.response->data().empty());
    // The address comes from the catalogue and not from the test, so this also shows that the data
    // points to a file that exists.
    const Fetched cover = fetch(games.response->data()[0].title_pic());
    EXPECT_EQ(200, cover.status);
    ASSERT_GT(cover.body.size(), 3u);
    // Each kind of file is recognised by its first bytes and not by its name or status, so an
    // error page served under a picture's address would not pass.
    EXPECT_EQ("\xFF\xD8\xFF", cover.body.substr(0, 3));  // JPEG

    const Fetched avatar = fetch(service.mediaUrl() + "/pictures/avatars/a10001.png");
    EXPECT_EQ("\x89PNG", avatar.body.substr(0, 4));
    const Fetched video = fetch(service.mediaUrl() + "/videos/racing.mp4");
    EXPECT_EQ(200, video.status);
    // An MP4 file begins with a box whose first four bytes are its length; the type ftyp follows,
    // hence the offset of 4.
    EXPECT_EQ("ftyp", video.body.substr(4, 4));
    const Fetched download = fetch(service.mediaUrl() + "/downloads/ZervaClientSetup.exe");
    // Exactly 2 MiB, 2 x 1024 x 1024 bytes, so a download that was cut short fails here.
    EXPECT_EQ(2097152u, download.body.size());
    EXPECT_EQ(404, fetch(service.mediaUrl() + "/pictures/none.jpg").status);
}

// The same files over https, under the service's test authority that the
// client's settings.json names, where "{media_tls}" in the data points; a
// client that trusts only the system's store is refused.
TEST_F(LocalServiceTest, TheSecureMediaServerServesTheSameFilesUnderTheServicesAuthority) {
    const std::string secure = service.secureMediaUrl();
    ASSERT_EQ(secure.rfind("https://127.0.0.1:", 0), 0u) << secure;
    EXPECT_EQ(service.ports()["media_tls"].asInt(), service.secureMedia().port());
    // Options that name the service's certificate authority. The requests that pass them succeed,
    // and the one at the end that leaves them out must fail.
    testserver::FetchOptions trusting;
    // The file is taken from the settings made for the client, so the test trusts precisely what
    // the client would be told to trust.
    trusting.caFile = service.clientSettings()["tls_ca_file"].asString();
    const Fetched download = fetch(secure + "/downloads/ZervaClientSetup.exe", trusting);
    EXPECT_EQ(CURLE_OK, download.code);
    EXPECT_EQ(2097152u, download.body.size());
    EXPECT_EQ(download.body, fetch(service.mediaUrl() + "/downloads/ZervaClientSetup.exe").body);
    EXPECT_EQ("\x89PNG", fetch(secure + "/pictures/avatars/a10001.png", trusting).body.substr(0, 4));
    // The same address as before with the default trust. The error must be the one for an
    // unverified certificate, which rules out that the server was merely out of reach.
    EXPECT_EQ(CURLE_PEER_FAILED_VERIFICATION, fetch(secure + "/downloads/ZervaClientSetup.exe").code);

    Json::Value data(Json::objectValue);
    // Both marks stand in one text, and one name begins with the other. The secure mark must get
    // the https address and the plain one the http address, wherever they stand. The value is
    // changed in place.
    data["url"] = "{media_tls}/downloads/a.exe and {media}/b.png";
    localservice::DemoData::resolveMedia(data, "http://m", "https://s");
    EXPECT_EQ("https://s/downloads/a.exe and http://m/b.png", data["url"].asString());
}

TEST_F(LocalServiceTest, MediaServerServesTheServicesOwnPagesThatTheDataNames) {
    // Each page the client is sent to, from the data it reads.
    const std::string media = service.mediaUrl();
    struct Case {
        std::string url;
        const char* text;  // a line of the page
    };
    // Some addresses carry a query, as the client's do; the server has to find the file by the
    // path before it. The style sheet is listed because the pages need it, though it is not a page
    // itself.
    const Case cases[] = {
        {service.agreementUrl(), "Zerva 用户协议"},
        {media + "/pages/activity.html?port=1", "新赛季开启"},
        {media + "/pages/vip/privilege.html?id=3", "privileges"},
        {media + "/pages/award_rules.html", "邀请奖励规则"},
        {media + "/pages/faq/answer.html?id=101", "answers"},
        {media + "/pages/anti_cheat.html", "外挂说明"},
        {media + "/pages/zerva.css", ".band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const Fetched page = fetch(c.url);
        EXPECT_EQ(200, page.status);
        // A line from the page itself is looked for, so a different page answered with status 200
        // does not pass.
        EXPECT_NE(std::string::npos, page.body.find(c.text));
    }
    EXPECT_EQ(media + "/agreement.html", service.clientSettings()["agreement_url"].asString());
    EXPECT_EQ(404, fetch(media + "/pages/none.html").status);
}

// The size of the picture at an address of the media server; (0, 0) when it
// cannot be fetched or decoded.
struct PictureSize {
    // Zero stands for a picture that could not be read. No place in the tests has that size, so a
    // missing picture fails the same comparison as one of the wrong shape.
    int width = 0;
    int height = 0;
    // True when the pixel in the middle is wholly transparent, as a frame needs to let what lies
    // under it show.
    bool clearMiddle = false;
};

// Fetches and decodes the picture as the client would, with the engine's own image class. The size
// comes from the decoded picture, not from a name or a header.
PictureSize pictureAt(const std::string& address) {
    const Fetched fetched = fetch(address);
    cocos2d::Image image;
    if (fetched.status != 200 ||
        !image.initWithImageData(reinterpret_cast<const unsigned char*>(fetched.body.data()),
                                 static_cast<ssize_t>(fetched.body.size()))) {
        return {};
    }
    // The offset of the middle pixel at four bytes a pixel: the rows above it times the width,
    // plus half a row. For 180 x 180 that is (90 x 180 + 90) x 4 = 65160, and the alpha value is
    // the byte 3 further on.
    const size_t middle = (static_cast<size_t>(image.getHeight() / 2) * image.getWidth() + image.getWidth() / 2) * 4;
    // The alpha byte is read only when the picture has an alpha channel; without one the middle
    // counts as not clear.
    return {image.getWidth(), image.getHeight(), image.hasAlpha() && image.getData()[middle + 3] == 0};
}

// Pages stretch a picture, or nine-slice it, into its place: a picture of
// another shape shows squashed, or as four corners without its middle. So
// every place the demo fills gets a picture of its own shape.
TEST_F(LocalServiceTest, EveryPictureHasTheShapeOfThePlaceThatShowsIt) {
    // The lists' game tiles (400 x 225).
    const auto all = run<ptc::searchgames::response>(signedIn<ptc::searchgames::request>("GameSearch", "data"));
    ASSERT_TRUE(all.response && !all.response->data().empty());
    // Every game of the search is checked, tile first, and then the pictures that its detail
    // record names.
    for (const auto& game : all.response->data()) {
        SCOPED_TRACE(game.game_name());
        const PictureSize title = pictureAt(game.title_pic());
        EXPECT_EQ(title.width, 400);
        EXPECT_EQ(title.height, 225);

        // The detail page's picture (420 x 195) and its carousel's pages
        // (857 x 476, drawn scaled: the shape counts).
        auto info = signedIn<ptc::get_gameinfo::request>("GameList", "game_info");
        info.set_gameid(std::to_string(game.game_id()));
        const auto detail = run<ptc::get_gameinfo::response>(info);
        ASSERT_TRUE(detail.response);
        const PictureSize picture = pictureAt(detail.response->game().mid_title_pic());
        EXPECT_EQ(picture.width, 420);
        EXPECT_EQ(picture.height, 195);
        for (const auto& page : detail.response->game().pics()) {
            // A page of the carousel is either a video, shown by its cover, or a picture file. One
            // with neither has nothing to check and is skipped.
            const std::string& address = page.video_pic().empty() ? page.pic_file() : page.video_pic();
            if (address.empty()) continue;
            const PictureSize shot = pictureAt(address);
            // Stops at a picture that could not be read, whose height of 0 would otherwise be the
            // divisor in the next line.
            ASSERT_GT(shot.height, 0) << address;
            // The place is about 1.80 wide for 1 high. The tolerance lets a 16:9 picture through,
            // at about 1.78, and rejects one of 4:3, at about 1.33.
            EXPECT_NEAR(static_cast<float>(shot.width) / shot.height, 857.0f / 476, 0.04f) << address;
        }
    }

    // The played list's covers (452 x 251, nine-sliced).
    const auto played =
        run<ptc::get_played_list::response>(signedIn<ptc::get_played_list::request>("GameList", "played_games"));
    ASSERT_TRUE(played.response && !played.response->games().empty());
    for (const auto& game : played.response->games()) {
        const PictureSize shot = pictureAt(game.screenshot());
        EXPECT_EQ(shot.width, 452) << game.game_id();
        EXPECT_EQ(shot.height, 251) << game.game_id();
    }

    // Every home tile's picture has the tile's size; the sign-in tile's is a
    // strip of three frames of it, one under the other.
    const auto home =
        run<ptc::homepage_content::response>(signedIn<ptc::homepage_content::request>("Banner", "index"));
    ASSERT_TRUE(home.response);
    int tiles = 0;
    for (const auto& tab : home.response->content().tabpage()) {
        for (const auto& module : tab.module()) {
            for (const auto& item : module.item()) {
                if (item.image().empty()) continue;
                SCOPED_TRACE(item.item_id());
                const PictureSize tile = pictureAt(item.image());
                // Function 4 is the sign-in tile. Its picture is as wide as the tile but three
                // times as high, so a tile of height 100 would need a picture of 300.
                const int frames = item.function() == 4 ? 3 : 1;
                EXPECT_EQ(tile.width, item.width());
                EXPECT_EQ(tile.height, item.height() * frames);
                ++tiles;
            }
        }
    }
    // Tiles without a picture are skipped above, so this makes sure that enough were really
    // compared and the loops did not pass by finding nothing.
    EXPECT_GT(tiles, 20);
    // The home page's advert pop-up holds its picture at 647 x 707.
    const auto adverts = run<ptc::GetHomePageSceneAd::response>(
        signedIn<ptc::GetHomePageSceneAd::request>("advert", "get_advert_entrance"));
    ASSERT_TRUE(adverts.response && !adverts.response->content().empty());
    for (const auto& advert : adverts.response->content()) {
        const PictureSize picture = pictureAt(advert.advert_img());
        EXPECT_EQ(picture.width, 647) << advert.advert_img();
        EXPECT_EQ(picture.height, 707) << advert.advert_img();
    }

    // The video centre's covers (400 x 225, nine-sliced; also drawn at
    // 320 x 180, where only their middle, with the words, scales).
    auto centre = signedIn<ptc::GetGameShortVideoCenterList::request>("video", "share_video_center");
    centre.set_type("hot");
    const auto videos = run<ptc::GetGameShortVideoCenterList::response>(centre);
    ASSERT_TRUE(videos.response && !videos.response->video_list().empty());
    for (const auto& video : videos.response->video_list()) {
        const PictureSize cover = pictureAt(video.short_pic());
        EXPECT_EQ(cover.width, 400) << video.video_name();
        EXPECT_EQ(cover.height, 225) << video.video_name();
    }

    // The friend's achievements on the profile page: a 180 x 180 frame whose
    // clear middle shows the medal under it.
    auto friendInfo = signedIn<ptc::GetUserInfo::request>("User", "get_users_info");
    friendInfo.set_account_ids("10002");
    const auto user = run<ptc::GetUserInfo::response>(friendInfo);
    ASSERT_TRUE(user.response && user.response->users_info().size() == 1);
    const auto& achievements = user.response->users_info()[0].achievement_info();
    ASSERT_FALSE(achievements.empty());
    for (const auto& achievement : achievements) {
        SCOPED_TRACE(achievement.name());
        // The medal behind the frame has no fixed size here; it has to exist and decode.
        EXPECT_GT(pictureAt(achievement.back_image()).width, 0);
        const PictureSize frame = pictureAt(achievement.fore_image());
        EXPECT_EQ(frame.width, 180);
        // A frame with a filled middle would have the right size and still hide the medal, which
        // the size checks cannot show.
        EXPECT_TRUE(frame.clearMiddle);
    }
}

// The IM signature's request of the account on the device, as the client
// asks it: by account and device, without a token.
ptc::GetImToken::request imTokenRequest(int account, const std::string& device) {
    ptc::GetImToken::request request;
    request.set_m("Tim");
    request.set_a("test_login_to_tim");
    request.set_deviceid(device);
    request.set_identifier(account);
    return request;
}

// Runs two clients against the chat server at once. Both sign in with signatures from the web API,
// one reads the seeded conversation, and then a message goes from the first to the second.
TEST_F(LocalServiceTest, AMessageReachesTheFriendAfterTheSeededHistory) {
    // Asked as the client asks: by account and device, without a token.
    auto signature = [&](int account, const std::string& device) {
        const auto outcome = run<ptc::GetImToken::response>(imTokenRequest(account, device));
        return outcome.response ? outcome.response->result().user_sig() : std::string();
    };
    EXPECT_EQ(signature(10002, kDemoDevice), "") << "a device the account never signed in on gets none";
    tim::Client me, mate;
    ASSERT_EQ(0, me.init("127.0.0.1", service.imPort(), {ImTestServer::caFile()}));
    ASSERT_EQ(0, mate.init("127.0.0.1", service.imPort(), {ImTestServer::caFile()}));
    // The callbacks put their results here and the test waits for them, since calls such as login
    // return before the server has answered.
    Awaited<int> meIn, mateIn;
    me.login("10001", signature(10001, kDemoDevice), [&](int code, const std::string&) { meIn.set(code); });
    mate.login("10002", signature(10002, "demo-device-2"), [&](int code, const std::string&) { mateIn.set(code); });
    int code = -1;
    ASSERT_TRUE(meIn.wait(code));
    EXPECT_EQ(0, code);
    ASSERT_TRUE(mateIn.wait(code));
    EXPECT_EQ(0, code);

    Awaited<std::vector<tim::Conversation>> conversations;
    me.getConversations(10, [&](int, const std::string&, const std::vector<tim::Conversation>& list) {
        conversations.set(list);
    });
    std::vector<tim::Conversation> list;
    ASSERT_TRUE(conversations.wait(list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("10002", list[0].peer);
    ASSERT_EQ(3u, list[0].messages.size());
    // Newest first, in the clients' own form.
    ptc::chat_message_entity newest;
    // The seeded lines hold the client's JSON form of a chat message inside the text element, so
    // they are decoded before the sender and the words can be compared.
    ASSERT_TRUE(newest.parse(list[0].messages[0].elems.at(0).text));
    EXPECT_EQ("我先去排队了", newest.text());
    EXPECT_EQ(10002, newest.from());
    EXPECT_EQ("Text", newest.type());

    Awaited<std::string> arrived;
    // Set before the message is sent; a message that arrived earlier than its callback would go
    // unnoticed. The callback keeps the first element's text and passes over an empty delivery.
    mate.setMessageCallback([&](const std::vector<tim::Message>& messages) {
        if (!messages.empty() && !messages[0].elems.empty()) arrived.set(messages[0].elems[0].text);
    });
    me.sendText("10002", "马上到", [](int, const std::string&) {});
    std::string text;
    ASSERT_TRUE(arrived.wait(text));
    EXPECT_EQ("马上到", text);
    // The server's history runs from oldest to newest, the reverse of the conversation the client
    // reads, so the new message is its last entry.
    EXPECT_EQ("马上到", service.im().history("10002", "10001").back());
}

// A service on a state folder of its own, empty at the start.
class ChatStateSession : public ServiceSession {
protected:
    ChatStateSession() : ServiceSession(options()) {}
    // Returns the same folder each time, which lets the test start a second service on the state
    // that the first one left.
    static localservice::ServiceOptions options() {
        localservice::ServiceOptions options;
        options.stateFolder = webapi_test::scratchRoot() + "/chat-state";
        return options;
    }
    void SetUp() override {
        // Clears what a former run left, before the base class is set up. Old messages in the
        // folder would otherwise be counted as seeded lines.
        std::filesystem::remove_all(options().stateFolder);
        ServiceSession::SetUp();
    }
    // The IM signature of the demo player on his device.
    std::string signature() {
        const auto outcome = run<ptc::GetImToken::response>(imTokenRequest(kDemoPlayer, kDemoDevice));
        return outcome.response ? outcome.response->result().user_sig() : std::string();
    }
};

// The conversations after a restart: the seeded lines, then what was sent
// while the service ran, by a client and by the friend, in their order.
TEST_F(ChatStateSession, MessagesSentBeforeARestartAreReadBackAfterIt) {
    // Taken before anything is sent, so the expected history after the restart is this list with
    // the two new lines added.
    const std::vector<std::string> seeded = service.im().history("10001", "10002");
    tim::Client me;
    ASSERT_EQ(0, me.init("127.0.0.1", service.imPort(), {ImTestServer::caFile()}));
    Awaited<int> in, sent;
    me.login("10001", signature(), [&](int code, const std::string&) { in.set(code); });
    int code = -1;
    ASSERT_TRUE(in.wait(code));
    ASSERT_EQ(0, code);
    me.sendText("10002", "马上到", [&](int result, const std::string&) { sent.set(result); });
    // Waits until the server has accepted the client's line before the friend's is delivered. That
    // fixes their order, which the comparison after the restart relies on.
    ASSERT_TRUE(sent.wait(code));
    ASSERT_EQ(0, code);
    service.im().deliver("10002", "10001", {"好，等你"});
    // Both lines must have reached the history before the service stops; otherwise the test could
    // not tell a line lost by the restart from one that had not yet arrived.
    ASSERT_TRUE(pump.runUntil([&] { return service.im().history("10001", "10002").size() == seeded.size() + 2; }));
    me.logout([](int, const std::string&) {});
    service.stop();

    // Started again at ports the kernel picks: the last run's, which the
    // folder keeps for a client still running, may have gone to another
    // process meanwhile.
    std::filesystem::remove(options().stateFolder + "/ports.json");
    // A second service object with the same options, and so the same state folder. The first one
    // has been stopped by now and is not used again.
    localservice::LocalService again(options());
    std::string error;
    ASSERT_TRUE(again.start(&error)) << error;
    std::vector<std::string> expected = seeded;
    expected.push_back("马上到");
    expected.push_back("好，等你");
    // Compares the complete history, so seeded lines that were added a second time at the restart
    // would be found as well as lost ones.
    EXPECT_EQ(again.im().history("10001", "10002"), expected);
    EXPECT_EQ(again.im().history("10002", "10001"), expected) << "the friend's side";
    // A client signed in anew reads the conversation, the newest first.
    tim::Client back;
    ASSERT_EQ(0, back.init("127.0.0.1", again.imPort(), {ImTestServer::caFile()}));
    // Web API calls go to the address in the profile, which still names the stopped service. It is
    // changed before signature() below asks for a new IM signature there.
    UserProfile::getInstance()->setOptionWebURL(again.webUrl());
    Awaited<int> backIn;
    back.login("10001", signature(), [&](int result, const std::string&) { backIn.set(result); });
    ASSERT_TRUE(backIn.wait(code));
    ASSERT_EQ(0, code);
    Awaited<std::vector<tim::Conversation>> conversations;
    back.getConversations(10, [&](int, const std::string&, const std::vector<tim::Conversation>& list) {
        conversations.set(list);
    });
    std::vector<tim::Conversation> list;
    ASSERT_TRUE(conversations.wait(list));
    ASSERT_EQ(1u, list.size());
    ASSERT_GE(list[0].messages.size(), 2u);
    ASSERT_FALSE(list[0].messages[0].elems.empty());
    // Newest first here, so the friend's reply comes before the message it answers, the opposite
    // of the history above.
    EXPECT_EQ("好，等你", list[0].messages[0].elems[0].text);
    EXPECT_EQ("马上到", list[0].messages[1].elems.at(0).text);
    again.stop();
}

} // namespace

// The service's pages come from its media server, and the settings it
// writes for the client say so: the client's local page server takes their
// orders, and no other page's.
TEST_F(LocalServiceTest, TheClientsSettingsLetOnlyTheServicesPagesGiveThePageServerOrders) {
    std::string error;
    // Writes the settings to the folder where the client looks for them, so the check goes through
    // the file as in real use. The test has to remove it again at the end.
    ASSERT_TRUE(service.writeClientSettings(cocos2d::UserDefault::getConfigFolder() + "settings.json", &error))
        << error;
    // Makes the client take in the file just written; the origins are judged by the settings it
    // has loaded.
    CoreSettings::reload();
    EXPECT_TRUE(PageOrigins::isServicePage(service.mediaUrl() + "/pages/activity.html"));
    EXPECT_TRUE(PageOrigins::isServicePage(service.mediaUrl()));
    // The web API belongs to the same service but has an address of its own, and that address is
    // not one that pages come from.
    EXPECT_FALSE(PageOrigins::isServicePage(service.webUrl() + "/api.php"));
    EXPECT_FALSE(PageOrigins::isServicePage("https://attacker.example/page.html"));
    // The file is removed and the settings are loaded once more, in this order, so that the tests
    // after this one do not run with this service's addresses.
    std::filesystem::remove(cocos2d::UserDefault::getConfigFolder() + "settings.json");
    CoreSettings::reload();
}

TEST_F(LocalServiceTest, TheClientsSettingsLeadTheVoiceEngineIntoTheServicesRooms) {
    // The voice server's address and the authority's file both come from these settings, so a
    // wrong entry there keeps the engine out of the room.
    const Json::Value settings = service.clientSettings();
    ASSERT_TRUE(settings["voice_server"].isString());
    gcloud_voice::GCloudVoiceEngine engine;
    engine.setAudioDevices(gcloud_voice::AudioDevices::External);
    ASSERT_EQ(engine.SetAppInfo("1000000002", "key", kDemoDevice), 0);
    ASSERT_EQ(engine.Init(), 0);
    ASSERT_EQ(engine.SetServerInfo(settings["voice_server"].asCString(), settings["tls_ca_file"].asCString()), 0);
    ASSERT_EQ(engine.JoinTeamRoom("40", 5000), 0);
    // The server's own record is awaited first: it proves that the join arrived under the right
    // room and player before the client's side is looked at.
    EXPECT_TRUE(service.voice().waitForEvent(std::string("join 40 ") + kDemoDevice, cocos2d::testing::kPatience));
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    // The engine learns of its entry while it is polled, so a plain wait would not do. The loop
    // ends as soon as it is in the room or when the time is up, and the check after it tells
    // which.
    while (!engine.isInRoom() && std::chrono::steady_clock::now() < deadline) {
        engine.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(engine.isInRoom());
    EXPECT_EQ(engine.QuitRoom("40", 5000), 0);
}

} // namespace localservice_test
