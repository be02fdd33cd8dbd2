// The items that fetch what a game start needs, against the test web API and
// a picture server; and a whole chain ending in the start item, whose game
// scene starts the game-server connection from the record it was handed.
#include "GameStartTestSupport.h"

#include "core/Global.h"
#include "game/GameScene.h"
#include "gameserver/GameServer.h"
#include "http/HttpTestServer.h"
#include "speedtest/RegionManager.h"
#include "start/GamePrecedeBattlePlayerPositionItem.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/GamePrecedeGameControlImageItem.h"
#include "start/GamePrecedeGameInfoItem.h"
#include "start/GamePrecedeGameSaveItem.h"
#include "start/GamePrecedeRoomControlImageItem.h"
#include "start/GamePrecedeStartupGameItem.h"
#include "tarnix/gs/GsConnect.h"
#include "ui/DialogWaiting.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

// Adds nothing to the shared fixture, so a test that changes the region list has to put it back
// itself.
class PrecedeFetchItems : public GameStartFixture {};

TEST_F(PrecedeFetchItems, EachFetchReportsAnyAnswerAndFailsOnlyWhenTheRequestFails) {
    struct Case {
        const char* what;
        std::function<PrecedeListItem*()> make;
        const char* module;
        const char* action;
        std::string good;
        std::string query;  // the call's own keys
        std::function<int(const GameSceneParam&)> stored;
        int expected;
    };
    // Each reply is the part of a body that the item is expected to store, and `stored` reads it
    // back from the start's record: the game's id 1001, two saves, and the two coordinates of the
    // countdown. The key for the game's id differs between calls, `gameid` for the first two and
    // `game_id` for the positions.
    const Case cases[] = {
        {"game record", [] { return GamePrecedeGameInfoItem::create(); }, "GameList", "game_info",
         R"("game":{"game_id":1001,"game_name":"太空"})", "gameid=1001",
         [](const GameSceneParam& p) { return p.getGameInfo().game().game_id(); }, 1001},
        {"saves", [] { return GamePrecedeGameSaveItem::create(); }, "GameSave", "my_serial_list",
         R"("serialssave":[{"id":3},{"id":4}])", "gameid=1001&ver=",
         [](const GameSceneParam& p) { return static_cast<int>(p.getSerialList().serialssave().size()); }, 2},
        {"battle positions", [] { return GamePrecedeBattlePlayerPositionItem::create(); }, "Fight",
         "fight_game_screen_pos", R"("pos":{"countdown":[960,40]})", "game_id=1001",
         [](const GameSceneParam& p) { return static_cast<int>(p.getBattlePosition().pos().countdown().size()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This item is made only to learn its name, which is also the key it is asked for input by
        // and logged under. It never joins a chain.
        PrecedeListItem* probe = c.make();
        const std::string key = probe->getName();
        struct Answer {
            const char* what;
            WebApiReply reply;
            bool ok;
        };
        // Even a refusal lets the start go on, because the item succeeds with whatever the API
        // answered. Only a transfer that breaks off, with no answer at all, stops the chain.
        const Answer answers[] = {
            {"accepted", WebApiReply::ok(c.good), true},
            {"refused: still an answer", WebApiReply::failure(5, "later"), true},
            {"transfer failure", WebApiReply::dropped(), false},
        };
        for (const Answer& a : answers) {
            SCOPED_TRACE(a.what);
            api.answerOnce(c.module, c.action, a.reply);
            // The count is taken before the run so that exactly one new request can be demanded
            // afterwards; a silent retry after the broken transfer would show up.
            const size_t asked = api.queries().size();
            ASSERT_TRUE(runToEnd(makeChain({c.make()}, answer(key, cocos2d::Value(1001)))));
            const auto keys = log.keys();
            // Counting, rather than searching, also catches an item that reports its answer twice.
            EXPECT_EQ(std::count(keys.begin(), keys.end(), key), a.ok ? 1 : 0);
            ASSERT_EQ(api.queries().size(), asked + 1);
            const std::string query = api.queries().back();
            EXPECT_NE(query.find("m=" + std::string(c.module) + "&a=" + c.action), std::string::npos) << query;
            EXPECT_NE(query.find(c.query), std::string::npos) << query;
            EXPECT_NE(query.find("logintoken=tok-1"), std::string::npos) << query;
            // Only the accepted reply carries data, so the record is read for that case alone.
            if (a.ok && std::string(a.what) == "accepted") {
                EXPECT_EQ(c.stored(*record()), c.expected);
            }
            log.clear();
        }
    }
}

TEST_F(PrecedeFetchItems, TheGameRecordNeedsAGameIdWhileTheSavesAreAskedForAnyway) {
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeGameInfoItem::create()}, answer(precede::kGameInfo, cocos2d::Value(0)))));
    // Only the chain's own start and end are logged, so the item failed. The empty query list
    // below shows that it did so without asking the API.
    EXPECT_EQ(log.keys(), (std::vector<std::string>{precede::kStart, precede::kEnd})) << "it fails at once";
    EXPECT_TRUE(api.queries().empty());

    log.clear();
    api.answerOnce("GameSave", "my_serial_list", WebApiReply::ok());
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeGameSaveItem::create()}, answer(precede::kGameSave, cocos2d::Value(0)))));
    ASSERT_EQ(api.queries().size(), 1u);
    // The same id of 0 is sent as it stands. The trailing separator in the search text makes sure
    // that the value is 0 and not merely begins with it.
    EXPECT_NE(api.queries()[0].find("gameid=0&"), std::string::npos) << api.queries()[0];
    // Start, the item's own key and end: the third entry is the item's success.
    EXPECT_EQ(log.keys().size(), 3u);
}

TEST_F(PrecedeFetchItems, PicturesWarmTheCacheAndNeverStopTheStart) {
    testserver::HttpTestServer pictures;
    ASSERT_TRUE(pictures.start());
    pictures.setReply("/control.png", testserver::HttpTestReply::text(200, "picture bytes"));
    // A reply with an error status stands for a picture that cannot be had; the item must still
    // report success.
    pictures.setReply("/room.png", testserver::HttpTestReply::text(404, "gone"));
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"no picture", ""},
        {"a picture", pictures.url("/control.png")},
        {"a picture that fails", pictures.url("/room.png")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both items run with each address one after the other, so the server could see every
        // picture asked for twice. The hit counts at the end rest on that.
        const std::function<PrecedeListItem*()> makers[] = {[] { return GamePrecedeGameControlImageItem::create(); },
                                                            [] { return GamePrecedeRoomControlImageItem::create(); }};
        for (const auto& make : makers) {
            PrecedeListItem* item = make();
            const std::string key = item->getName();
            // The start item is placed behind the picture item to prove that the chain really
            // continues, not only that the picture item was logged.
            ASSERT_TRUE(runToEnd(makeChain({item, GamePrecedeStartupGameItem::create()},
                                           answer(key, cocos2d::Value(c.url)))));
            const auto keys = log.keys();
            EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << key;
            // The end is always logged last in these runs, so the entry before it is the last item
            // that succeeded.
            EXPECT_EQ(keys[keys.size() - 2], precede::kStartupGame) << "the chain went on";
            log.clear();
            // The start item opened a game scene each time; close it again.
            ASSERT_TRUE(pumpUntil([] { return dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()); }));
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
    }
    EXPECT_EQ(pictures.hits("/control.png"), 1) << "the second item found it in the cache";
    EXPECT_EQ(pictures.hits("/room.png"), 2) << "a failed download is tried again";
}

// The connect dialog's chain in full: game record, saves, controls picture,
// the CPU score report and the start. The game scene it opens holds the
// record, whose start information reaches the game server.
TEST_F(PrecedeFetchItems, AChainEndingInTheStartItemOpensTheGameSceneThatReachesTheGameServer) {
    zerva_test::GameServer game;
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;
    // The region needs a measured speed above 0. Otherwise the CPU score item would pass without
    // sending the report that is checked further down.
    ptc::Region east;
    east.set_id(2);
    east.set_name("华东");
    east.mutable_last_speed_test().set_kbps(20000);
    east.mutable_last_speed_test().set_ping(18);
    RegionManager::getInstance()->setRegions({east});
    GamePrecedeCPUScoreTestItem::setBenchmark([] { return 24925; });
    // The picture address is empty, so the controls picture item succeeds without a download and
    // the test needs no picture server.
    api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空",
        "def_video_width":1280,"def_video_height":720,"mid_bitrate":4000,"controller":3,"category":1,
        "control_pic":""})"));
    api.answer("GameSave", "my_serial_list", WebApiReply::ok(R"("serialssave":[{"id":3,"chargepoint_id":21}])"));

    Tarnix::GlsConnectGSInfo assignment;
    assignment.regionId = 2;
    assignment.roomId = 40;
    assignment.gsAddress = "127.0.0.1";
    // The assignment points at the local server started above, on whatever port it got, so the
    // start description leads back to this test.
    assignment.tcpPort = game.port();
    assignment.gameId = 1001;
    assignment.gameMode = Tarnix::Game_Mode(2);
    assignment.lobbyValue = 3;
    assignment.lobbyText = "ticket-40";
    assignment.saveId = 0;
    assignment.lobbyValue2 = 0;
    assignment.playKind = 4;
    assignment.lobbyValue5 = 77;
    assignment.chargepointId = 21;
    assignment.lobbyText2 = "second";
    // The getter is asked as each item's turn comes and reads the record as it is by then. The
    // picture's address is therefore there only after the game record item has stored its answer,
    // which fixes the order of those two in the chain.
    auto getter = [](GameSceneParam* p, std::string key) {
        const int gameId = p->getGsInfo().gameId;
        if (key == precede::kGameInfo || key == precede::kGameSave) return cocos2d::Value(gameId);
        if (key == precede::kGameControlImage) return cocos2d::Value(p->getControlPic());
        if (key == precede::kCPUScoreTest) {
            const Tarnix::GlsConnectGSInfo info = p->getGsInfo();
            // Region, game, room: the order in which the CPU score item reads its list, here 2,
            // 1001 and 40.
            return cocos2d::Value(cocos2d::ValueVector{cocos2d::Value(info.regionId), cocos2d::Value(info.gameId),
                                                       cocos2d::Value(info.roomId)});
        }
        return cocos2d::Value();
    };
    PrecedeList* list = makeChain({GamePrecedeGameInfoItem::create(), GamePrecedeGameSaveItem::create(),
                                   GamePrecedeGameControlImageItem::create(), GamePrecedeCPUScoreTestItem::create(),
                                   GamePrecedeStartupGameItem::create()},
                                  getter, [assignment](GameSceneParam* p, std::string key, void*) {
                                      // The assignment goes into the record at the start key,
                                      // before the first item asks for its input. Any later, the
                                      // game's id would still be unset and the game record item
                                      // would have nothing to ask for.
                                      if (key == precede::kStart) p->setGsInfo(assignment);
                                  });
    ASSERT_TRUE(runToEnd(list));
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
    // The complete list is compared, so a step that is missing, repeated or out of order fails, as
    // does any early end.
    EXPECT_EQ(log.keys(), (std::vector<std::string>{precede::kStart, precede::kGameInfo, precede::kGameSave,
                                                    precede::kGameControlImage, precede::kCPUScoreTest,
                                                    precede::kStartupGame, precede::kEnd}));
    lobbytest::RequestLogEntry reported;
    ASSERT_TRUE(server.waitForRequests("ReportSpeedAndCPUScore", 1, 2s, &reported));
    EXPECT_EQ(reported.args["cpuScore"].asInt(), 24925);
    EXPECT_EQ(reported.args["ping"].asInt(), 18);
    EXPECT_EQ(reported.args["kbps"].asInt(), 20000);
    EXPECT_EQ(reported.args["screenWidth"].asInt(), 1920);
    EXPECT_EQ(reported.args["screenHeight"].asInt(), 1080);
    EXPECT_EQ(reported.args["gameId"].asInt(), 1001);
    EXPECT_EQ(reported.args["roomId"].asInt(), 40);

    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr; })) << "the waiting dialog went with the chain";
    // The record belongs to the scene, so this reference is good only until the scene is removed
    // below.
    GameSceneParam& started = scene->getParam();
    EXPECT_EQ(started.getGameName(), "太空");
    EXPECT_EQ(started.getCpuScoreAdvice().result, 0) << "the lobby's advice came along";
    const GameStartInfo& start = started.buildStartInfo();

    // Connects with the description built from the scene's record. The game server then tells what
    // it received, so the checks below cover the whole way from the lobby's assignment to the far
    // end, not just the client's own copy.
    const Tarnix::ResultMessage result = connectOnce(start.desc);
    ASSERT_EQ(result.s_Code, 0) << result.s_Desc << " " << game.descriptionProblem();
    const Json::Value seen = game.description();
    EXPECT_EQ(seen["gameId"].asInt(), 1001);
    EXPECT_EQ(seen["connectOption"].asInt(), 3);
    EXPECT_EQ(seen["lobbyText"].asString(), "ticket-40");
    EXPECT_EQ(seen["chargepointId"].asInt(), 21);
    EXPECT_EQ(seen["lobbyValue2"].asInt(), 0);
    EXPECT_EQ(seen["lobbyText2"].asString(), "second");
    EXPECT_EQ(seen["lobbyValue5"].asInt(), 77);
    EXPECT_EQ(seen["clientKind"].asInt(), 4);
    // The account and the nickname are not in the assignment; they come from the signed-in user of
    // the fixture.
    EXPECT_EQ(seen["accountId"].asInt(), kAccount);
    EXPECT_EQ(seen["nickname"].asString(), kNickname);
    EXPECT_EQ(seen["spectating"].asInt(), 0);
    // The scene's own game ends before its server and the lobby glue go.
    cocos2d::Director::getInstance()->removeScene(scene);
    pump.frames(3);
    // These states are shared by the whole process. Waiting for both to return to 0 makes sure
    // that the scene's game is over before the local game server is destroyed at the end of the
    // test.
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
    pump.frames(3);
    RegionManager::getInstance()->setRegions({});
}

}  // namespace
