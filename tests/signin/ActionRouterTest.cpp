// The action router on the demo player's home page: every id opens its page,
// dialog, toast, event or request, with the fall-backs of bad parameters,
// against the local Zerva service.
#include "NavigationTestSupport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "account/MyDeviceScene.h"
#include "account/SafetyScene.h"
#include "arena/ArenaListScene.h"
#include "arena/ArenaVideoScene.h"
#include "arena/GameArenaScene.h"
#include "arena/GameCardArenaScene.h"
#include "2d/CCScene.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "battle/ObverseListScene.h"
#include "battle/RoomScene.h"
#include "catalogue/GameListScene.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/PlayedScene.h"
#include "catalogue/SearchScene.h"
#include "chat/ChatMessageDialog.h"
#include "chat/MessageListScene.h"
#include "chat/MyFriendChatScene.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "detail/GameDetailScene.h"
#include "game/GameScene.h"
#include "gamepad/ControllerInstructionScene.h"
#include "gamepad/ControllerManagementScene.h"
#include "gamepad/HelperScene.h"
#include "start/DialogMoveGame.h"
#include "lobby/GLS.h"
#include "lobby/GameFindObserveGame.h"
#include "ninja/NinjaStoreScene.h"
#include "profile/InviteScene.h"
#include "profile/ShareDialog.h"
#include "profile/UserProfileScene.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipScene.h"
#include "purchase/CardTickManagerScene.h"
#include "purchase/PackageScene.h"
#include "purchase/VipPrerogativeScene.h"
#include "recharge/MyPointCardManagerScene.h"
#include "recharge/PayHistoryScene.h"
#include "recharge/RechargeLayer.h"
#include "recharge/RechargeScene.h"
#include "recharge/RechargeSuccessScene.h"
#include "saves/SaveMarketScene.h"
#include "saves/SaveScene.h"
#include "settings/AboutUSScene.h"
#include "settings/AdvancedSetScene.h"
#include "settings/AgreementScene.h"
#include "settings/CheckUpdateScene.h"
#include "settings/DownLoadApkScene.h"
#include "settings/HideMenuDialog.h"
#include "signin/GoAnyWhere.h"
#include "signin/HomePageScene.h"
#include "signin/WebViewScene.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedScene.h"
#include "tasks/AdviseScene.h"
#include "tasks/FAQScene.h"
#include "tasks/GameAchievementScene.h"
#include "tasks/TasksScene.h"
#include "ui/DialogMessage.h"
#include "ui/PageRegistry.h"
#include "userinfo/UserInfoScene.h"
#include "vgc/SoftControllerManagementScene.h"
#include "video/GameVideoListScene.h"
#include "video/MyShortVideoScene.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using namespace navigation_test;
using cocos2d::Director;

class ActionRouter : public NavigationTest {
protected:
    bool showsMessage(const std::string& key) const {
        for (DialogMessage* box : messages()) {
            if (webapi_test::messageOf(box) == Utils::getString(key)) return true;
        }
        return false;
    }
    void closeDialogs() {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(2);
    }
    bool toasted(const std::string& text) const {
        for (const std::string& one : toasts()) {
            if (one.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

TEST(ActionRouterTable, EveryIdFromOneToSixtyFourButTenHasOneRow) {
    std::set<int> ids;
    int previous = 0;
    for (const action_router::Route& route : action_router::routes()) {
        EXPECT_GT(route.action, previous) << "rows ascend, one per id";
        previous = route.action;
        ASSERT_NE(route.run, nullptr) << route.action;
        ids.insert(route.action);
    }
    for (int id = 1; id <= 64; ++id) EXPECT_EQ(ids.count(id), id == 10 ? 0u : 1u) << id;
}

struct PageCase {
    int action;
    const char* json;
    // Whether the page on top is the one the action opens, with its values.
    std::function<bool(cocos2d::ZervaVirtualScene*)> isExpected;
};

template <class Page>
std::function<bool(cocos2d::ZervaVirtualScene*)> is() {
    return [](cocos2d::ZervaVirtualScene* page) { return dynamic_cast<Page*>(page) != nullptr; };
}

template <class Page>
std::function<bool(cocos2d::ZervaVirtualScene*)> isWith(std::function<bool(Page*)> check) {
    return [check](cocos2d::ZervaVirtualScene* page) {
        auto* shown = dynamic_cast<Page*>(page);
        return shown && check(shown);
    };
}

TEST_F(ActionRouter, EveryPageActionOpensItsPageOverTheHomePage) {
    ASSERT_NE(landOnHome(), nullptr);
    const PageCase cases[] = {
        {1, R"({"game_id":1001})", isWith<GameDetailScene>([](auto* p) { return p->getGameId() == 1001; })},
        {1, "not json", isWith<GameDetailScene>([](auto* p) { return p->getGameId() == -1; })},
        {2, R"({"pack_id":3})", is<PackageScene>()},
        {5, R"({"v_id":-2})", is<BuyVipScene>()},
        {6, R"({"region_id":[5],"game_id":1001})", is<RoomScene>()},
        {6, "[1]", is<RoomScene>()},
        {7, "", is<SpeedScene>()},
        {8, R"({"paytype_id":2,"moneycode":"m6"})", is<RechargeScene>()},
        {11, "{}", is<ObverseListScene>()},
        {12, "", is<HelperScene>()},
        {13, "", is<AdvancedSetScene>()},
        {14, "", is<AdviseScene>()},
        {15, R"({"sub_id":2})", is<FAQScene>()},
        {15, R"({"sub_id":-1})", is<FAQScene>()},
        {16, "", is<SafetyScene>()},
        // The demo player has a bound phone: his devices.
        {17, "", is<MyDeviceScene>()},
        {19, R"({"category":2})", is<GameListScene>()},
        {20, R"({"tab_id":0})", isWith<HomePageScene>([](auto* p) { return p->getTabId() == 0; })},
        // Without a tab: the home page's own first one.
        {20, R"({"tab_id":-1})", isWith<HomePageScene>([](auto* p) { return p->getTabId() == 1; })},
        {20, "[0]", isWith<HomePageScene>([](auto* p) { return p->getTabId() == 1; })},
        {21, "", is<UserInfoScene>()},
        // An empty text keeps the page's own type; {} sets -1.
        {22, "", is<TasksScene>()},
        {22, "{}", isWith<TasksScene>([](auto* p) { return p->getTaskTypeId() == -1; })},
        // The type stands until the task list comes, which then opens its tab.
        {22, R"({"tasktype_id":3})",
         isWith<TasksScene>([](auto* p) { return p->getTaskTypeId() == 3 || p->getCurrentList() == p->listOf(3); })},
        {23, R"({"vip_sub":1})", is<VipPrerogativeScene>()},
        {25, "", is<PlayedScene>()},
        {26, "", is<MessageListScene>()},
        {27, "", is<PayHistoryScene>()},
        {28, R"({"keyword":"赛车"})", is<SearchScene>()},
        {30, "", is<CheckUpdateScene>()},
        {31, "", is<AboutUSScene>()},
        {32, "", is<AgreementScene>()},
        {35, R"({"url":"https://downloads.zerva.test/partner.apk","desc":"伙伴"})", is<DownLoadApkScene>()},
        // The local service's own media server, on this machine.
        {35, R"({"url":"http://127.0.0.1:9/partner.apk","desc":"伙伴"})", is<DownLoadApkScene>()},
        {37, "", is<MyShortVideoScene>()},
        {38, R"({"video_sub":"hot"})", is<GameVideoListScene>()},
        {39, "", is<ArenaListScene>()},
        {40, "", is<SoftControllerManagementScene>()},
        {43, "", is<ControllerManagementScene>()},
        {44, R"({"room_type":0,"game_id":1007,"fight_game_id":9})",
         isWith<GameArenaScene>(
             [](auto* p) { return p->getGame().game_id() == 1007 && p->getGame().fight_game_id() == 9; })},
        {44, R"({"room_type":1,"game_id":1007,"fight_game_id":9})",
         isWith<GameCardArenaScene>(
             [](auto* p) { return p->getGame().game_id() == 1007 && p->getGame().fight_game_id() == 9; })},
        {45, R"({"game_id":1007})", isWith<ArenaVideoScene>([](auto* p) { return p->getGameId() == 1007; })},
        {46, "", is<NinjaStoreScene>()},
        {47, "", is<CardTickManagerScene>()},
        {48, "", is<InviteScene>()},
        {49, R"({"game_id":1001,"chargepoint_id":10012})",
         isWith<SaveMarketScene>([](auto* p) { return p->getGameId() == 1001 && p->getChargepointId() == 10012; })},
        {50, R"({"account_id":10002})", is<UserProfileScene>()},
        {52, R"({"social_type":2})", isWith<MyFriendChatScene>([](auto* p) { return p->getSocialType() == 2; })},
        {53, "", is<ControllerInstructionScene>()},
        {58, R"({"id":"2"})", is<GameShopListScene>()},
        {61, "", is<MyPointCardManagerScene>()},
        {63, "", isWith<GameAchievementScene>([](auto* p) { return p->getAccountId() == kDemoPlayer; })},
    };
    for (const PageCase& one : cases) {
        SCOPED_TRACE(std::to_string(one.action) + " " + one.json);
        EXPECT_TRUE(route(one.action, one.json, 1));
        EXPECT_TRUE(one.isExpected(Director::getInstance()->getRunningVirtualScene()));
        backToHome();
    }
}

TEST_F(ActionRouter, ParametersThatDoNotServeTakeTheFallBack) {
    ASSERT_NE(landOnHome(), nullptr);
    // What the router hands the pages whose values it settles itself.
    std::vector<std::pair<int, ptc::action_params_entity>> given;
    for (int action : {50, 58}) {
        registerPage(action, [&given, action](const PageParams& p) -> cocos2d::ZervaVirtualScene* {
            given.emplace_back(action, p.params);
            return ZervaScene::create();
        });
    }
    struct Case {
        int action;
        const char* json;
        int accountId;
        const char* shopId;
    };
    const Case cases[] = {
        {50, R"({"account_id":0})", kDemoPlayer, nullptr},
        {50, "", kDemoPlayer, nullptr},
        {50, R"({"account_id":10002})", kFriend, nullptr},
        {58, R"({"id":"12abc"})", 0, "12"},
        {58, R"({"id":""})", 0, "0"},
        {58, R"({"id":"99999999999999"})", 0, "2147483647"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.action) + " " + one.json);
        given.clear();
        EXPECT_TRUE(route(one.action, one.json, 1));
        ASSERT_EQ(given.size(), 1u);
        if (one.shopId) {
            EXPECT_EQ(given[0].second.id(), one.shopId);
        } else {
            EXPECT_EQ(given[0].second.account_id(), one.accountId);
        }
        backToHome();
    }

    // Without a bound e-mail address or phone the device list sends the
    // user to the safety page to bind one.
    MyUser::setBindPhone("");
    MyUser::setBindEmail("");
    EXPECT_TRUE(route(17, "", 1));
    EXPECT_NE(top<SafetyScene>(), nullptr);
    backToHome();
    MyUser::setBindEmail("player@zerva.test");
    EXPECT_TRUE(route(17, "", 1));
    EXPECT_NE(top<MyDeviceScene>(), nullptr);
    backToHome();

    // Actions whose parameters leave nothing to open.
    const std::pair<int, const char*> inert[] = {
        {4, ""},
        {24, ""},
        {3, R"({"game_id":0})"},
        {9, R"({"chargepoint_id":0,"paytype_id":3})"},
        {36, "{}"},
        {44, R"({"room_type":2,"game_id":1007})"},
        {44, R"({"game_id":1007})"},
        {35, R"({"url":"http://downloads.zerva.test/partner.apk"})"},
        {35, R"({"url":"http://127.0.0.1@downloads.zerva.test/partner.apk"})"},
        {18, R"j({"url":"javascript:alert(1)"})j"},
        {18, R"({"url":"file:///etc/passwd"})"},
        {62, R"({"url":"https://zerva.test/"})"},
    };
    const size_t before = depth();
    for (const auto& one : inert) {
        SCOPED_TRACE(std::to_string(one.first) + " " + one.second);
        GoAnyWhere(one.first, one.second);
        pump.frames(3);
        EXPECT_EQ(depth(), before);
        EXPECT_TRUE(messages().empty());
    }
    EXPECT_TRUE(requestsOf("payment", "get_rmb_by_chargepoint_id").empty());
    EXPECT_TRUE(requestsOf("GameList", "game_info_with_point").empty());
    EXPECT_TRUE(started.empty()) << "no browser for an address that is not http or https";
}

TEST_F(ActionRouter, IdsWithoutABranchShowTheNotImplementedMessage) {
    ASSERT_NE(landOnHome(), nullptr);
    for (int action : {10, 0, 65, -1}) {
        SCOPED_TRACE(action);
        GoAnyWhere(action, "{}");
        pump.frames(2);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(showsMessage("homepage_not_implement"));
        // The gamepad's B closes it.
        padKey(ZervaScene::kKeyB);
        pump.frames(2);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(ActionRouter, DialogsToastsAndEventsOverTheRunningScene) {
    ASSERT_NE(landOnHome(), nullptr);
    const size_t pages = depth();

    // YouMi adverts are not offered here.
    for (int action : {42, 55}) {
        GoAnyWhere(action, "{}");
        pump.frames(2);
        EXPECT_TRUE(showsMessage("youmi_system_not_support")) << action;
        closeDialogs();
    }
    GoAnyWhere(54, "");
    pump.frames(2);
    EXPECT_NE(findDialog<ChatMessageDialog>(), nullptr);
    closeDialogs();

    // The VIP dialog keeps the focus where it is unless "Vtype" is 1.
    for (const auto& vip : {std::make_pair("{\"Vtype\":1}", false), std::make_pair("{}", true)}) {
        GoAnyWhere(57, vip.first);
        pump.frames(2);
        auto* dialog = findDialog<BuyVipDialog>();
        ASSERT_NE(dialog, nullptr) << vip.first;
        EXPECT_FALSE(dialog->isSvipOnly());
        EXPECT_EQ(dialog->hasNoInitialFocus(), vip.second) << vip.first;
        closeDialogs();
    }
    GoAnyWhere(59, "");
    pump.frames(2);
    EXPECT_NE(findDialog<HideMenuDialog>(), nullptr);
    EXPECT_TRUE(logged("the hidden menu was asked for"));
    closeDialogs();

    GoAnyWhere(60, R"({"advert_pa_id":3})");
    pump.frames(2);
    EXPECT_TRUE(toasted(Utils::getString("advertpa_support_devices_tips")));

    // 64: the tab id itself in the user-data slot.
    std::vector<intptr_t> tabs;
    auto* listener = cocos2d::EventListenerCustom::create("TO_HOME_TAB_ACTION", [&](cocos2d::EventCustom* event) {
        tabs.push_back(reinterpret_cast<intptr_t>(event->getUserData()));
    });
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    GoAnyWhere(64, R"({"banner_tab_id":3})");
    GoAnyWhere(64, "{}");
    GoAnyWhere(64, "not json");
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    EXPECT_EQ(tabs, (std::vector<intptr_t>{3, -1, -1}));

    // 33: the lobby is asked for the account's running game (once it has
    // signed in, which the home page does not wait for).
    ASSERT_TRUE(pumpUntil([] { return GLS::getInstance()->isConnected(); }));
    const size_t asked = service.lobby().requests("RequestRunningGame").size();
    GoAnyWhere(33, "");
    EXPECT_TRUE(pumpUntil([&] { return service.lobby().requests("RequestRunningGame").size() > asked; }));

    // 34: the system browser, for http and https only.
    GoAnyWhere(34, R"({"url":"https://zerva.test/help?a=1"})");
    GoAnyWhere(34, R"({"url":"http://zerva.test/"})");
    GoAnyWhere(34, R"({"url":"ftp://zerva.test/"})");
    GoAnyWhere(34, R"({"url":"-n https://zerva.test/"})");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].back(), "https://zerva.test/help?a=1");
    EXPECT_EQ(started[1].back(), "http://zerva.test/");
    EXPECT_EQ(depth(), pages);
}

TEST_F(ActionRouter, ShareKeepsItsKeysAndOpensTheShareDialog) {
    ASSERT_NE(landOnHome(), nullptr);
    CoreSettings::setSharePictureHost("pic.zerva.test");
    GoAnyWhere(41, R"({"share_type":0,"share_title":"标题","share_content":"内容","share_url":"https://s.zerva.test/a",)"
                   R"("share_pic":"https://pic.zerva.test/p.png","type":"game","id":"1001"})");
    pump.frames(2);
    auto* dialog = findDialog<ShareDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "标题");
    EXPECT_EQ(dialog->getShareContent(), "内容");
    EXPECT_EQ(dialog->getUrl(), "https://s.zerva.test/a");
    EXPECT_EQ(dialog->getPicture(), "https://pic.zerva.test/p.png@448w_90Q_1x.jpg");
    EXPECT_EQ(Global::shareType, "game");
    EXPECT_EQ(Global::shareId, "1001");
    closeDialogs();

    // A picture of another host keeps its address; a share to a social
    // network (no SDK here) and an unknown kind open nothing but still
    // keep the report's keys.
    for (const char* json : {R"({"share_type":3,"share_pic":"https://other.test/p.png","type":"video","id":"7"})",
                             R"({"share_type":6,"type":"task","id":"9"})"}) {
        GoAnyWhere(41, json);
        pump.frames(2);
        EXPECT_EQ(findDialog<ShareDialog>(), nullptr) << json;
    }
    EXPECT_EQ(Global::shareType, "task");
    EXPECT_EQ(Global::shareId, "9");
}

TEST_F(ActionRouter, RequestsOfTheServiceOpenTheirPagesOrToastTheirFailure) {
    ASSERT_NE(landOnHome(), nullptr);
    // 3: the game's record with its price points, then its saves.
    EXPECT_TRUE(route(3, R"({"game_id":1001})", 1));
    EXPECT_NE(top<SaveScene>(), nullptr);
    EXPECT_EQ(requestsOf("GameList", "game_info_with_point").size(), 1u);
    backToHome();

    // 9 and 36: the price point's price and name first, on a later frame;
    // the recharge page then finishes its checkout: bought with gold when
    // the balance known by then covers it (the success page takes its
    // place), else it stays (the shop type opens no order page).
    for (int action : {9, 36}) {
        EXPECT_TRUE(route(action, R"({"chargepoint_id":10012,"paytype_id":3,"gold_method":1})", 1)) << action;
        EXPECT_TRUE(pumpUntil([this] {
            RechargeScene* recharge = top<RechargeScene>();
            return top<RechargeSuccessScene>() ||
                   (recharge && recharge->getLayer()->getPendingChargepointId() == -1);
        })) << action;
        backToHome();
    }
    const auto prices = requestsOf("payment", "get_rmb_by_chargepoint_id");
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0].param("chargepoint_id"), "10012");
    // A price point the service does not know: its message, no page.
    GoAnyWhere(9, R"({"chargepoint_id":777,"paytype_id":3})");
    EXPECT_TRUE(pumpUntil([&] { return toasted("计费点不存在"); }));
    EXPECT_EQ(depth(), 1u);

    // 51: an exchange code, redeemed once; the code never reaches the log.
    GoAnyWhere(51, R"({"code":"ZERVAGIFT2026100"})");
    EXPECT_TRUE(pumpUntil([&] { return toasted("100 Z币已到账"); }));
    GoAnyWhere(51, R"({"code":"ZERVAGIFT2026100"})");
    EXPECT_TRUE(pumpUntil([&] { return toasted("该兑换码已使用(40012)"); }));
    EXPECT_TRUE(settle());
    ASSERT_EQ(requestsOf("money", "use_card").size(), 2u);
    EXPECT_EQ(requestsOf("money", "use_card")[0].param("card"), "ZERVAGIFT2026100");
    EXPECT_TRUE(logged("GoAnyWhere[51, "));
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(line.find("ZERVAGIFT2026100"), std::string::npos) << "the code in the log: " << line;
    }

    // 56: one video by its type, in the player.
    struct Video {
        const char* json;
        int kind;  // -1: no player
    };
    const Video videos[] = {
        {R"({"video_id":"901","video_type":"fight"})", -2},
        {R"({"video_id":"801","video_type":"compete"})", PlayGameShortVideoScene::kCompete},
        {R"({"video_id":"801","video_type":"video"})", PlayGameShortVideoScene::kShort},
    };
    for (const Video& one : videos) {
        SCOPED_TRACE(one.json);
        EXPECT_TRUE(route(56, one.json, 1));
        auto* player = top<PlayGameShortVideoScene>();
        ASSERT_NE(player, nullptr);
        if (one.kind >= 0) {
            EXPECT_EQ(player->getKind(), one.kind);
        }
        backToHome();
    }
    GoAnyWhere(56, R"({"video_id":"5","video_type":"fight"})");
    EXPECT_TRUE(pumpUntil([&] { return toasted("视频不存在(40021)"); }));
    EXPECT_TRUE(settle());
    EXPECT_EQ(depth(), 1u);
}

TEST_F(ActionRouter, WatchingARandomGameLooksInTheFastRegionsOrTheNamedOnes) {
    ASSERT_NE(landOnHome(), nullptr);
    // The home page's own region list is in before the case sets the regions.
    ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
    // No region was measured: nothing to look in, unless the text names one.
    RegionManager::getInstance()->setRegions({});
    GoAnyWhere(29, "{}");
    pump.frames(2);
    EXPECT_TRUE(toasted(Utils::getString("game_obverser_but_no_server")));
    GoAnyWhere(29, R"({"region_id":[5]})");
    EXPECT_EQ(action_router::observeGameFinder()->lastRegionIds(), (std::vector<int>{5}));
    // A search under way refuses the next one: let each one end.
    const auto searched = [] { return !action_router::observeGameFinder()->isSearching(); };
    ASSERT_TRUE(pumpUntil(searched));

    // Measured regions of at least 3072 kbps, in the list's order.
    std::vector<ptc::Region> regions;
    for (const auto& measured : {std::make_pair(1, 5000), std::make_pair(2, 3071), std::make_pair(3, 3072),
                                 std::make_pair(4, -1)}) {
        ptc::Region region;
        region.set_id(measured.first);
        region.mutable_last_speed_test().set_kbps(measured.second);
        regions.push_back(region);
    }
    RegionManager::getInstance()->setRegions(regions);
    GoAnyWhere(29, "not json");
    EXPECT_EQ(action_router::observeGameFinder()->lastRegionIds(), (std::vector<int>{1, 3}));
    ASSERT_TRUE(pumpUntil(searched));
    GoAnyWhere(29, R"({"region_id":[],"game_id":1007})");
    EXPECT_EQ(action_router::observeGameFinder()->lastRegionIds(), (std::vector<int>{1, 3}));
}

// An account that already plays a game, or watches another one, is not
// taken into a second stream: the watch asks the lobby for the running games
// first and offers to move the running game instead. The watch the search
// itself has just asked for is no earlier game.
TEST_F(ActionRouter, WatchingARandomGameWhilePlayingOrWatchingOneOffersTheMoveGameDialog) {
    ASSERT_NE(landOnHome(), nullptr);
    // The home page is up before the lobby has signed in: without the lobby
    // a watch is refused at once, and there is nothing to move.
    ASSERT_TRUE(pumpUntil([] { return GLS::getInstance()->isConnected(); }));
    const auto moveDialogs = [] {
        return webapi_test::descendantsOf<DialogMoveGame>(Director::getInstance()->getRunningScene());
    };
    Tarnix::GlsRunningGames playing;
    playing.result = 0;
    playing.playing.roomId = 7;
    playing.playing.regionId = 1;
    playing.playing.gameId = 1001;
    Tarnix::GlsRunningGames watching;
    watching.result = 0;
    watching.watching.id = 999;
    watching.watching.game.gameId = 1002;
    const struct {
        const char* what;
        Tarnix::GlsRunningGames games;
    } cases[] = {{"playing a game", playing}, {"watching another game", watching}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.lobby().setRunningGames(kDemoPlayer, c.games);
        ASSERT_TRUE(pumpUntil([] { return !action_router::observeGameFinder()->isSearching(); }));
        GoAnyWhere(29, R"({"region_id":[1]})");
        ASSERT_TRUE(pumpUntil([&] { return !moveDialogs().empty() || top<GameScene>() != nullptr; }));
        pump.frames(5);
        EXPECT_EQ(top<GameScene>(), nullptr) << "no second game";
        ASSERT_EQ(moveDialogs().size(), 1u);
        closeDialogs();
        EXPECT_TRUE(pumpUntil([&] { return moveDialogs().empty(); }));
        EXPECT_TRUE(settle());
        EXPECT_EQ(top<GameScene>(), nullptr);
    }
}

}  // namespace
