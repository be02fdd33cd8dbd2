// The start buttons' way into the queue, as the user meets it: GLS::startGame
// on a pumped director against the scripted lobby and the test web API.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "JoinTestSupport.h"
#include "testing/Patience.h"
#include "gameserver/GameServer.h"
#include "tarnix/gs/GsConnect.h"
#include "arena/ArenaWaitDialog.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "start/DialogConnectGS.h"
#include "start/GameQueueScene.h"
#include "lobby/LobbyState.h"
#include "start/StartPrompts.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedAllTestDialog.h"
#include "speedtest/SpeedIntelligentDialog.h"
#include "speedtest/SpeedTest.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

class QueueJoin : public JoinFixture {
protected:
    // The game record requests sent so far (a page's statistics go out too).
    std::vector<std::string> gameRecordQueries() const {
        std::vector<std::string> found;
        for (const std::string& query : api.queries()) {
            if (query.find("a=game_info_with_point") != std::string::npos) found.push_back(query);
        }
        return found;
    }
};

TEST_F(QueueJoin, AnAcceptedJoinSendsTheStartAndOpensTheQueueSceneOnceFiveSecondsLater) {
    api.answer("GameList", "game_info_with_point", gameRecord(700));
    GLS::StartGameParam start = tileStart();
    start.singlePackId = 31;
    start.inputDevice = Tarnix::Input_Device(1);
    start.saveId = 8;
    start.serialId = 9;
    start.text1 = "upload";
    start.text2 = "recovery";
    start.modId = 12;
    ASSERT_EQ(gls->startGame(start), 0);

    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    EXPECT_EQ(join.args["serverIds"], ids({kRegion}));
    const std::vector<std::pair<const char*, Json::Value>> fields{
        {"gameId", kGame},     {"singlePackId", 31}, {"gameMode", 4},        {"gamePayment", 1},
        {"inputDevice", 1},    {"saveId", 8},        {"serialId", 9},        {"extraFlag", false},
        {"text1", "upload"},   {"text2", "recovery"}, {"fightGameId", -1},   {"text3", ""},
        {"number", -1},        {"modId", 12}};
    for (const auto& field : fields) EXPECT_EQ(join.args[field.first], field.second) << field.first;
    const auto records = gameRecordQueries();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records.front().find("a=game_info_with_point&gameid=1001"), std::string::npos) << records.front();

    const std::string joined = Utils::getString("gls_join_queue_success");
    ASSERT_TRUE(pumpUntil([&] { return !toasts().empty() && toasts().back() == joined; }));
    EXPECT_TRUE(gls->isJoining()) << "the wait goes on";
    EXPECT_NE(waitingDialog(), nullptr);
    pump.frames(10);
    EXPECT_EQ(stacked<GameQueueScene>(), 0) << "not before five seconds";

    timeline.advance(5.5);
    ASSERT_TRUE(pumpUntil([&] { return stacked<GameQueueScene>() == 1; }));
    ASSERT_TRUE(waitForNoWaiting());
    EXPECT_FALSE(gls->isJoining());
    timeline.advance(10);
    pump.frames(10);
    EXPECT_EQ(stacked<GameQueueScene>(), 1) << "pushed once";
    const GLS::JoinQueueParam last = gls->getLastJoin();
    EXPECT_EQ(last.serverIds, std::vector<int>{kRegion});
    EXPECT_EQ(last.text2, "recovery");
}

TEST_F(QueueJoin, AServerAssignedWithinFiveSecondsEndsTheWaitWithoutAQueueScene) {
    ASSERT_EQ(gls->startGame(tileStart()), 0);
    ASSERT_TRUE(waitForJoins(1));
    ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }));
    ASSERT_TRUE(server.assignFront(kRegion));
    ASSERT_TRUE(pumpUntil([&] { return !shown<DialogConnectGS>().empty(); })) << "the offer of the server";
    ASSERT_TRUE(waitForNoWaiting());
    timeline.advance(6);
    pump.frames(10);
    EXPECT_EQ(stacked<GameQueueScene>(), 0);
    EXPECT_FALSE(gls->isJoining());
}

TEST_F(QueueJoin, TheLobbyGlueGoingWhileAJoinWaitsEndsTheWaitBeforeItIsGone) {
    api.answer("GameList", "game_info_with_point", gameRecord(700));
    ASSERT_EQ(gls->startGame(tileStart()), 0);
    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    ASSERT_TRUE(pumpUntil([&] { return gls->isJoining(); }));
    // The program ends during the five seconds' wait.
    GLS::shutdownInstance();
    GLS::destroyInstance();
    gls = nullptr;
    EXPECT_TRUE(waitForNoWaiting()) << "the wait ended and its dialog closed";
}

TEST_F(QueueJoin, AnArenaJoinSkipsTheGameRecordAndDoesNotWait) {
    arenaGameRecord.set_short_game_name("arena");
    GLS::JoinQueueParam arena;
    arena.serverIds = {kRegion, kOtherRegion};
    arena.gameId = 3003;
    arena.gameMode = Tarnix::Game_Mode(5);
    arena.gamePayment = Tarnix::Game_Payment(4);
    arena.fightGameId = 70;
    ASSERT_EQ(gls->joinQueue(arena), 0);
    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    EXPECT_EQ(join.args["fightGameId"], 70);
    EXPECT_EQ(join.args["serverIds"].size(), 2u);
    ASSERT_TRUE(waitForNoWaiting()) << "closed without the clock moving";
    EXPECT_TRUE(gameRecordQueries().empty()) << "no game record asked for";
    timeline.advance(6);
    pump.frames(10);
    EXPECT_EQ(stacked<GameQueueScene>(), 0);
    EXPECT_EQ(arenaGameRecord.short_game_name(), "arena") << "the arena's record stays for its wait";
}

TEST_F(QueueJoin, WithoutAServerTheSpeedTestIsOfferedAndWithoutTheLobbyNothingHappens) {
    struct Case {
        const char* name;
        std::vector<int> serverIds;
        bool noServer;
    };
    const std::vector<Case> cases{
        {"an empty list", {}, true}, {"only -1", {-1}, true}, {"two ids, one of them -1", {-1, kRegion}, false}};
    const std::string speedTestFirst = Utils::getString("gls_speed_test_first");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        GLS::JoinQueueParam join = GLS::JoinQueueParam::fromStart(tileStart());
        join.serverIds = c.serverIds;
        const int result = gls->joinQueue(join);
        if (c.noServer) {
            EXPECT_EQ(result, -1);
            DialogMessage* box = waitForMessage(speedTestFirst);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(buttonTitles(box), (std::vector<std::string>{Utils::getString("common_cancel"),
                                                                  Utils::getString("gls_goto_speed_test")}));
        } else {
            EXPECT_EQ(result, 0);
            ASSERT_TRUE(waitForJoins(1));
            ASSERT_TRUE(waitForNoWaiting() || (timeline.advance(6), waitForNoWaiting()));
        }
    }

    clearScreen();
    const size_t before = joins();
    const size_t asked = timeline.delays().size();
    const size_t signIns = server.requests("Hello").size();
    passTheFirstGap();
    gls->stop();
    EXPECT_EQ(gls->startGame(tileStart()), -1);
    pump.frames(5);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(waitingDialog(), nullptr);
    EXPECT_EQ(joins(), before);
    EXPECT_TRUE(pumpUntil([&] { return server.requests("Hello").size() > signIns || timeline.delays().size() > asked; }))
        << "the reconnect was asked for";
}

TEST_F(QueueJoin, TheDirectDebugStartGoesToTheConfiguredServerWithoutTheLobby) {
    struct Case {
        int optionGameId;
        int expectedGameId;
    };
    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionDirectGSEnable(true);
    profile->setOptionDirectGSIP("127.0.0.7");
    profile->setOptionDirectGSTCPPort(6100);
    profile->setOptionDirectGSUDPPort(6101);
    profile->setOptionDirectGSOPToken("operator");
    gls->stop();
    api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空"})"));
    api.answer("GameSave", "my_serial_list", WebApiReply::ok());
    for (const Case& c : {Case{0, kGame}, Case{55, 55}}) {
        SCOPED_TRACE(c.optionGameId);
        profile->setOptionDirectGSGameID(c.optionGameId);
        ASSERT_EQ(gls->startGame(tileStart()), 0);
        GameScene* scene = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            return scene != nullptr;
        }));
        const Tarnix::GlsConnectGSInfo info = scene->getParam().getGsInfo();
        EXPECT_EQ(info.gsAddress, "127.0.0.7");
        EXPECT_EQ(info.tcpPort, 6100);
        EXPECT_EQ(info.udpPort, 6101);
        EXPECT_EQ(info.gameId, c.expectedGameId);
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(waitForNoWaiting());
    }
    EXPECT_EQ(joins(), 0u);
    profile->setOptionDirectGSEnable(false);
}

// The values the tester stored in the direct-connection dialog are what the
// game server is told: picture size, bitrate and operator token, without
// the lobby's queue.
TEST_F(QueueJoin, TheDirectDebugStartTellsTheGameServerTheStoredStreamValues) {
    zerva_test::GameServer game;
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    // A picture size the server has clips of, other than the 1280 x 720 default.
    std::pair<int, int> size{0, 0};
    for (const auto& offered : zerva_test::GameServer::sizes()) {
        if (offered != std::make_pair(1280, 720)) size = offered;
    }
    ASSERT_GT(size.first, 0);
    UserProfile* profile = UserProfile::getInstance();
    profile->setOptionDirectGSEnable(true);
    profile->setOptionDirectGSIP("127.0.0.1");
    profile->setOptionDirectGSTCPPort(game.port());
    profile->setOptionDirectGSUDPPort(0);
    profile->setOptionDirectGSGameID(0);
    profile->setOptionDirectGSWidth(size.first);
    profile->setOptionDirectGSHeight(size.second);
    profile->setOptionDirectGSBitrate(3000);
    profile->setOptionDirectGSOPToken("tester-op");
    gls->stop();
    api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空"})"));
    api.answer("GameSave", "my_serial_list", WebApiReply::ok());
    const size_t before = joins();
    ASSERT_EQ(gls->startGame(tileStart()), 0);
    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    const GameStartInfo& start = scene->getParam().buildStartInfo();
    const Tarnix::ResultMessage result = connectOnce(start.desc);
    ASSERT_EQ(result.s_Code, 0) << result.s_Desc << " " << game.descriptionProblem();
    const Json::Value hello = game.description();
    EXPECT_EQ(hello["width"].asInt(), size.first);
    EXPECT_EQ(hello["height"].asInt(), size.second);
    EXPECT_EQ(hello["bitrate"].asInt(), 3000);
    EXPECT_EQ(hello["operatorToken"].asString(), "tester-op");
    EXPECT_EQ(hello["gameId"].asInt(), kGame);
    EXPECT_EQ(joins(), before) << "no queue";
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(waitForNoWaiting());
    profile->setOptionDirectGSEnable(false);
    profile->setOptionDirectGSOPToken("");
    profile->setOptionDirectGSWidth(1280);
    profile->setOptionDirectGSHeight(720);
    profile->setOptionDirectGSBitrate(8000);
}

// ---- Bandwidth ----------------------------------------------------------------

TEST(BandwidthCheck, SeventyPercentOfTheMeasurementMustCarryTheScaledNeed) {
    struct Case {
        int kbps, minKbps, displaySize;
        bool enough;
    };
    const Case cases[] = {
        {1000, 700, 3, true},    // need equal to limit passes
        {1000, 701, 3, false},
        {1000, 1093, 2, true},   // 1093 x 0.64 = 699.5
        {1000, 1100, 2, false},  // 704
        {1000, 1590, 1, true},   // 699.6
        {1000, 1600, 1, false},  // 704
        {1000, 700, 7, true},    // an unknown size counts fully
        {-1, 0, 3, false},       // never measured: the limit is -0.7
    };
    for (const Case& c : cases) {
        EXPECT_EQ(start_prompts::bandwidthSuffices(c.kbps, c.minKbps, c.displaySize), c.enough)
            << c.kbps << " kbps for " << c.minKbps << " at size " << c.displaySize;
    }
}

TEST_F(QueueJoin, TheBandwidthCheckJoinsOrPromptsByDisplaySize) {
    struct Case {
        const char* name;
        WebApiReply record;
        int serverId;
        int displaySize;
        const char* prompt;  // null: the join goes out
        std::vector<const char*> buttons;
    };
    const std::vector<Case> cases{
        {"enough", WebApiReply::json(gameRecord(700)), kOtherRegion, 3, nullptr, {}},
        {"too little at full size", WebApiReply::json(gameRecord(12000)), kOtherRegion, 3, "gls_low_speed_tips2",
         {"gls_low_speed_goto_change_displaysize", "gls_low_speed_goto_change_region"}},
        {"too little at the smallest size", WebApiReply::json(gameRecord(30000)), kOtherRegion, 1,
         "gls_low_speed_tips1", {"gls_low_speed_goto_change_region"}},
        {"the game's own regions", WebApiReply::json(gameRecord(90000, true)), kOtherRegion, 3, nullptr, {}},
        {"a region not in the list", WebApiReply::json(gameRecord(10)), 77, 3, "gls_low_speed_tips2",
         {"gls_low_speed_goto_change_displaysize", "gls_low_speed_goto_change_region"}},
        {"no record", WebApiReply::dropped(), kOtherRegion, 3, nullptr, {}},
        {"a refused record", WebApiReply::failure(5, "no"), kOtherRegion, 3, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        UserProfile::getInstance()->setOptionDisplaySize(c.displaySize);
        api.answerOnce("GameList", "game_info_with_point", c.record);
        const size_t before = joins();
        ASSERT_EQ(gls->startGame(tileStart(kGame, c.serverId)), 0);
        if (!c.prompt) {
            ASSERT_TRUE(waitForJoins(before + 1));
            timeline.advance(6);
            ASSERT_TRUE(waitForNoWaiting());
            continue;
        }
        DialogMessage* box = waitForMessage(Utils::getString(c.prompt));
        ASSERT_NE(box, nullptr);
        std::vector<std::string> titles;
        for (const char* key : c.buttons) titles.push_back(Utils::getString(key));
        EXPECT_EQ(buttonTitles(box), titles);
        EXPECT_TRUE(waitForNoWaiting()) << "the waiting dialog goes with the start";
        pump.frames(5);
        EXPECT_EQ(joins(), before) << "the start ends at the prompt";
    }
}

TEST_F(QueueJoin, TheLowBandwidthPromptLeadsToTheRegionsOrTheDisplaySize) {
    struct Case {
        const char* button;
        const char* page;
    };
    for (const Case& c : {Case{"gls_low_speed_goto_change_region", "SpeedScene"},
                          Case{"gls_low_speed_goto_change_displaysize", "AdvancedSetScene"}}) {
        SCOPED_TRACE(c.button);
        clearScreen();
        api.answerOnce("GameList", "game_info_with_point", gameRecord(99999));
        ASSERT_EQ(gls->startGame(tileStart(kGame, kOtherRegion)), 0);
        DialogMessage* box = waitForMessage(Utils::getString("gls_low_speed_tips2"));
        press(box, Utils::getString(c.button));
        ASSERT_TRUE(pumpUntil([&] {
            auto* shown = dynamic_cast<ZervaScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            return shown && shown->getSceneClassName() == c.page;
        }));
        EXPECT_TRUE(pumpUntil([&] { return messages().empty(); })) << "the prompt closed";
        cocos2d::Director::getInstance()->popScene();
        pump.frames(3);
    }
}

// The speed test the no-server prompt opens for that many measured regions.
class SpeedTestChoice : public JoinFixture, public ::testing::WithParamInterface<int> {};

TEST_P(SpeedTestChoice, FiveMeasuredRegionsTakeTheAllRegionsTestAndSixTheOneKeyTest) {
    const int measured = GetParam();
    std::vector<ptc::Region> regions;
    for (int id = 1; id <= 7; ++id) regions.push_back(region(id, 5000, id <= measured ? 4000 : -1));
    RegionManager::getInstance()->setRegions(regions);
    GLS::StartGameParam start = tileStart();
    start.serverId = -1;
    EXPECT_EQ(gls->startGame(start), -1);
    press(waitForMessage(Utils::getString("gls_speed_test_first")), Utils::getString("gls_goto_speed_test"));
    if (measured <= 5) {
        DialogMessage* tips = waitForMessage(Utils::getString("speed_test_all_tips"));
        ASSERT_NE(tips, nullptr);
        press(tips, Utils::getString("common_sure"));
    }
    // The one-key test measures the first five regions, the all-regions
    // test every one; both report what they measured (the regions here
    // have nothing to measure, so the runs end at once).
    std::set<std::string> reported;
    const size_t expected = measured <= 5 ? regions.size() : 5;
    EXPECT_TRUE(pumpUntil([&] {
        reported.clear();
        for (const auto& request : api.requests()) {
            if (request.action() == "report") reported.insert(request.param("region_id"));
        }
        return reported.size() >= expected;
    }));
    pump.frames(10);
    EXPECT_EQ(reported.size(), expected);
    clearDialogs();
}

INSTANTIATE_TEST_SUITE_P(MeasuredRegions, SpeedTestChoice, ::testing::Values(5, 6));

TEST_F(QueueJoin, TheRegionPickedInTheSpeedTestStartsTheSameGameThere) {
    std::vector<ptc::Region> regions;
    for (int id = 1; id <= 6; ++id) regions.push_back(region(id == 6 ? kOtherRegion : id, 9000, 4000));
    RegionManager::getInstance()->setRegions(regions);
    GLS::StartGameParam start = tileStart();
    start.serverId = -1;
    start.saveId = 44;
    // The test's measurement waits until the dialog has been looked at: a run
    // that ends at once would close it first.
    std::atomic<bool> hold{true};
    SpeedTest::setMeasurement([&hold](SpeedTest& test, const ptc::Region&, int, const std::function<void(float)>&) {
        cocos2d::testing::waitFor([&] { return !hold || test.isStopped(); });
        return SpeedTest::SpeedTestResult{-1, -1};
    });
    struct Restore {
        std::atomic<bool>& hold;
        ~Restore() {
            hold = false;
            SpeedTest::setMeasurement(nullptr);
        }
    } restore{hold};
    EXPECT_EQ(gls->startGame(start), -1);
    press(waitForMessage(Utils::getString("gls_speed_test_first")), Utils::getString("gls_goto_speed_test"));
    ASSERT_TRUE(pumpUntil([&] { return !shown<SpeedIntelligentDialog>().empty(); }));
    SpeedIntelligentDialog* test = shown<SpeedIntelligentDialog>().front();
    const ptc::Region picked = regions.back();
    const auto pick = test->getCallback();
    hold = false;
    clearDialogs();
    // The test measured as it opened; the user's pick comes with its own values.
    RegionManager::getInstance()->setRegions(regions);
    // The game's own regions: the test's measurements cannot stop this start.
    api.answerOnce("GameList", "game_info_with_point", gameRecord(100, true));
    pick(&picked);
    lobbytest::RequestLogEntry join;
    ASSERT_TRUE(waitForJoins(1, &join));
    EXPECT_EQ(join.args["serverIds"], ids({kOtherRegion}));
    EXPECT_EQ(join.args["saveId"], 44);
    EXPECT_EQ(UserProfile::getInstance()->getAccountSelectServer(), kOtherRegion);
    timeline.advance(6);
    ASSERT_TRUE(waitForNoWaiting());
}

}  // namespace
