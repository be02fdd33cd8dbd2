// The queue page's spectator view as a queued user meets it: a game found
// through the lobby test server and watched from the test game server at
// 320 x 180, the cover following the observe state, another game after the
// stream of the moment ended, leaving while the connection is still being
// made, and the watched game opened in full.
#include "QueueSceneTestSupport.h"
#include "testing/Patience.h"

#include <memory>

#include "2d/CCScene.h"
#include "core/Global.h"
#include "game/GameScene.h"
#include "game/GameServices.h"
#include "gameserver/GameServer.h"
#include "start/GameQueueGameObserve.h"
#include "start/GameQueueObserve.h"
#include "platform/System.h"
#include "speedtest/RegionManager.h"
#include "tarnix/lobby/GlsProtocol.h"
#include "core/Utils.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Tarnix::GlsObservableGameList;
using Tarnix::GlsObserveGameResult;

// A test first starts the game server, then sets the regions and the games, and only then opens
// the page. The state it waits on is the global observe state, which outlives the view, so each
// test has to leave it at 0 for the next.
class QueueSpectator : public QueueSceneFixture {
protected:
    void SetUp() override {
        QueueSceneFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is checked
        // here before anything is built on it.
        if (HasFatalFailure()) return;
        registerGameServices();
    }
    void TearDown() override {
        // The panel's end waits for its watching thread.
        leaveScene();
        // These makers, the cursor factory and the region list are process-wide and would carry
        // over into the next test. They are cleared only after the page has gone.
        System::setStreamSinkMakers(nullptr, nullptr);
        System::setVirtualCursorFactory(nullptr);
        // Null when a test failed before it started a game server.
        if (game) game->stop();
        RegionManager::getInstance()->setRegions({});
        QueueSceneFixture::TearDown();
    }

    // A failed assertion here returns from this helper alone. The caller runs on with a server
    // object that exists but did not start.
    void startGameServer(zerva_test::GameServerOptions options = {}) {
        game = std::make_unique<zerva_test::GameServer>(options);
        std::string error;
        ASSERT_TRUE(game->start(&error)) << error;
    }

    // Regions by last measured bandwidth.
    static void measured(const std::vector<std::pair<int, int>>& regions) {
        std::vector<ptc::Region> known;
        for (const auto& [id, kbps] : regions) {
            ptc::Region region;
            region.set_id(id);
            // The mutable accessor creates the speed test entry, so a region given -1 still has
            // one, holding -1.
            region.mutable_last_speed_test().set_kbps(kbps);
            known.push_back(region);
        }
        RegionManager::getInstance()->setRegions(known);
    }

    // A game of the region running for `seconds`, watched on the test game
    // server.
    void addWatchable(int watchId, int regionId, int seconds) {
        // One number serves as the id of the listing and of its server entry, and the game id is
        // derived from it: watch id 2 gives game 3002.
        GlsObservableGameList::ObservableGame watchable;
        watchable.id = watchId;
        watchable.game.gameId = 3000 + watchId;
        watchable.regionId = regionId;
        watchable.playSeconds = seconds;
        watchable.gameMode = 2;
        GlsObserveGameResult::ObserveGsInfo where;
        where.id = watchId;
        where.gsAddress = "127.0.0.1";
        where.tcpPort = game->port();
        // The port is read from the running server, so startGameServer must come before this.
        server.addObservableGame(watchable, where);
    }

    // The queue page on its right page, where the spectator view stands.
    GameQueueObserve* openSpectator() {
        // The report is set before the page opens, since the wait below needs the strip that is
        // built from it.
        server.setRunningGames(kAccount, queued());
        scene = openScene();
        // Null tells the caller that the page or its strip never came. The scene member keeps
        // whatever was opened, so that TearDown can still pop it.
        if (!scene || !pumpUntil([&] { return strips(layerOf(scene)) == 1; })) return nullptr;
        dragStripLeft();
        return find<GameQueueObserve>(scene);
    }
    // Does nothing once a test has closed the page itself. Otherwise it pops the top scene, so the
    // queue page must be the top one, and pumps until the observe state is back at 0.
    void leaveScene() {
        if (!scene || !onStack(scene)) return;
        // Cleared before the pop, which may destroy the scene.
        scene = nullptr;
        cocos2d::Director::getInstance()->popScene();
        pumpUntil([] { return Global::getOvserveState() == 0; });
    }

    // One watchable game on a server of these options, the user's click on
    // the view and the connection under way; null when it did not start.
    GameQueueObserve* connectingTo(const zerva_test::GameServerOptions& options) {
        startGameServer(options);
        measured({{3, 6000}});
        // 400 seconds is past the five minutes a game must have run, and 6000 kbit/s is enough for
        // its region, so the click finds this game.
        addWatchable(1, 3, 400);
        GameQueueObserve* view = openSpectator();
        if (!view) return nullptr;
        tap(view);
        // The state is sampled while pumping, so a connection made very quickly could pass through
        // connecting unseen. Both callers hand in options that hold it there.
        return observeState(GameQueueObserve::kConnecting) ? view : nullptr;
    }

    // The cover is known by its z-order, the largest int. A view without such a child counts as
    // not covered.
    static bool coverShown(GameQueueObserve* view) {
        for (cocos2d::Node* child : view->getChildren()) {
            if (child->getLocalZOrder() == 2147483647) return child->isVisible();
        }
        return false;
    }
    static int videos(GameQueueObserve* view) {
        int count = 0;
        for (cocos2d::Node* child : view->getChildren()) count += child->getName() == GameQueueObserve::kVideoName;
        return count;
    }
    // Pumps the main loop while it waits, so the page goes on working, and returns false when the
    // time runs out.
    bool observeState(int state, std::chrono::milliseconds timeout = cocos2d::testing::kPatience) {
        return pumpUntil([state] { return Global::getOvserveState() == state; }, timeout);
    }

    std::unique_ptr<zerva_test::GameServer> game;
    // Not owned here. It must be null once the page has gone, or TearDown would use a dead
    // pointer.
    GameQueueScene* scene = nullptr;
};

TEST_F(QueueSpectator, AGameOfAFastRegionStreamsSmallAndTheCoverFollowsTheState) {
    startGameServer();
    // 3071 kbit/s is not fast enough to watch in; an unmeasured region neither.
    measured({{3, 3072}, {4, 3071}, {6, -1}});
    // At 200 seconds this game is under the 300 needed, which leaves only game 2 to be chosen.
    addWatchable(1, 3, 200);
    addWatchable(2, 3, 400);
    GameQueueObserve* view = openSpectator();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(coverShown(view));

    tap(view);
    ASSERT_TRUE(pumpUntil([&] { return !coverShown(view); })) << "hidden once the connection starts";
    ASSERT_TRUE(observeState(GameQueueObserve::kWatching));
    ASSERT_TRUE(game->waitFor([&] { return !game->sentVideo().empty(); }, cocos2d::testing::kPatience));
    std::vector<int> searched;
    for (const auto& query : server.requests(Tarnix::gls::op::QueryObservableGameList)) {
        searched.push_back(query.args["regionId"].asInt());
    }
    // Equality with a single 3 shows two things: regions 4 and 6 were not asked about, and region
    // 3 was asked about once.
    EXPECT_EQ(searched, std::vector<int>{3});
    EXPECT_EQ(view->getWatchedGame().id, 2) << "only games over five minutes";

    const Json::Value hello = game->description();
    EXPECT_EQ(hello["spectating"].asInt(), 1);
    EXPECT_EQ(hello["width"].asInt(), 320);
    EXPECT_EQ(hello["height"].asInt(), 180);
    EXPECT_EQ(hello["fps"].asInt(), 25);
    EXPECT_EQ(hello["bitrate"].asInt(), 2000);
    EXPECT_EQ(hello["gameId"].asInt(), 3002);
    ASSERT_EQ(videos(view), 1);
    cocos2d::Node* picture = view->getChildByName(GameQueueObserve::kVideoName);
    // A picture of 320 x 180 at scale 2 covers 640 x 360, and the middle of that is (320, 180).
    EXPECT_EQ(picture->getPosition(), cocos2d::Vec2(320, 180));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 2);

    // The page's exit asks the stream to end; the cover returns at state 0.
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kObserveExitEvent);
    ASSERT_TRUE(observeState(GameQueueObserve::kNone));
    EXPECT_TRUE(pumpUntil([&] { return coverShown(view); }));
}

TEST_F(QueueSpectator, AnotherGameStartsOnceTheStreamOfTheMomentHasEnded) {
    startGameServer();
    measured({{3, 6000}});
    addWatchable(1, 3, 400);
    addWatchable(2, 3, 500);
    GameQueueObserve* view = openSpectator();
    ASSERT_NE(view, nullptr);
    tap(view);
    ASSERT_TRUE(observeState(GameQueueObserve::kWatching));
    // Both games qualify, so either may come first. The test remembers which one instead of
    // expecting an id.
    const int first = view->getWatchedGame().id;

    tap(buttonTitled(scene, Utils::getString("game_queue_game_observe_change_one")));
    ASSERT_TRUE(pumpUntil([&] { return view->getWatchedGame().id != first; }));
    // The watching state alone could still be that of the first stream, so the second session is
    // required along with it.
    ASSERT_TRUE(pumpUntil([&] { return game->sessions() == 2 && Global::getOvserveState() == GameQueueObserve::kWatching; }));
    EXPECT_TRUE(game->waitFor([&] { return game->streaming(); }, cocos2d::testing::kPatience));
    EXPECT_EQ(videos(view), 1) << "the new picture replaces the old";
}

TEST_F(QueueSpectator, LeavingThePageWhileTheConnectionIsMadeEndsItAtOnce) {
    // The server accepts and never answers: the start would wait its two minutes.
    zerva_test::GameServerOptions silent;
    silent.answerHello = false;
    GameQueueObserve* view = connectingTo(silent);
    ASSERT_NE(view, nullptr);
    // Once the server holds a description the hello has arrived, so the exit below falls while the
    // client waits for an answer.
    ASSERT_TRUE(game->waitFor([&] { return !game->description().isNull(); }, cocos2d::testing::kPatience));

    // Earlier than the page's own ten-second bound.
    scene->retain();
    cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GameQueueScene::kExitEvent);
    EXPECT_TRUE(observeState(GameQueueObserve::kNone));
    EXPECT_TRUE(pumpUntil([&] { return !onStack(scene); }, cocos2d::testing::kPatience));
    scene->release();
    // The extra reference kept the scene valid for the stack check. After its release TearDown
    // must not touch the pointer.
    scene = nullptr;
    EXPECT_FALSE(logged("did not end within"));
}

TEST_F(QueueSpectator, AStopAskedForBeforeTheStreamRunsIsKept) {
    zerva_test::GameServerOptions slow;
    // The delay keeps the view connecting long enough for the stop to arrive before the stream.
    slow.acceptDelayMs = 300;
    GameQueueObserve* view = connectingTo(slow);
    ASSERT_NE(view, nullptr);
    view->stop();
    ASSERT_TRUE(observeState(GameQueueObserve::kNone));
    EXPECT_TRUE(pumpUntil([&] { return coverShown(view); }));
    EXPECT_EQ(game->sentVideo().size(), 0u) << "no stream ran on after the stop";
}

TEST_F(QueueSpectator, WatchingInFullOpensTheGameSceneWithTheWatchedGame) {
    startGameServer();
    measured({{3, 6000}});
    addWatchable(1, 3, 400);
    // Game 3001 is the one addWatchable derives from watch id 1.
    api.answer("GameList", "game_info", webapitest::WebApiReply::ok(R"("game":{"game_id":3001,"game_name":"太空"})"));
    GameQueueObserve* view = openSpectator();
    ASSERT_NE(view, nullptr);
    tap(view);
    ASSERT_TRUE(observeState(GameQueueObserve::kWatching));

    // The first tap started the stream; a tap while it is being watched opens the game in full.
    tap(view);
    GameScene* full = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        // The cast gives null for any other scene, so the wait lasts until the running scene is
        // the game's.
        full = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return full != nullptr;
    }));
    EXPECT_TRUE(pumpUntil([&] { return !onStack(scene); })) << "the queue page leaves";
    scene = nullptr;
    EXPECT_EQ(full->getParam().getObservableGame().id, 1);
    EXPECT_EQ(full->getParam().getObserveGsInfo().tcpPort, game->port());
    EXPECT_TRUE(full->getParam().isObserving());
    // With the scene member null TearDown pops nothing, so the game scene is popped here, and its
    // stream has to end too.
    cocos2d::Director::getInstance()->popScene();
    EXPECT_TRUE(observeState(GameQueueObserve::kNone));
}

}  // namespace
