// The running-games item of a game start against the scripted lobby and the
// test web API: which records end the chain at the move-game dialog, one
// dialog for two items, and the way from its receive button into the game
// scene of the running game.
#include "GameStartTestSupport.h"
#include "RunningGamesRecords.h"

#include "core/Global.h"
#include "core/Utils.h"
#include "game/GameScene.h"
#include "speedtest/RegionManager.h"
#include "start/DialogMoveGame.h"
#include "start/GamePrecedeRunningGamesItem.h"
#include "start/MoveGameLayout.h"
#include "start/ResumeRunningGame.h"
#include "ui/DialogWaiting.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;

// The game id shared by the game_info answer set in SetUp, the running-game records and the detail
// page's requests, so the queries can be matched on "gameid=1001".
constexpr int kGameId = 1001;
// Differs from kGameId so that a query or a started scene shows whether the watched game or the
// running game was taken.
constexpr int kWatchedGameId = 1002;
// The records and the region list must agree on this id: the receive test registers a measured
// region under it.
constexpr int kRegion = 2;

// Mode 5 is the value the tests use for an arena battle; the default 2 is an ordinary game.
Tarnix::GlsRunningGames playing(int mode = 2) { return playingOn(kRegion, kGameId, mode); }
Tarnix::GlsRunningGames watching() { return watchingOn(kRegion, kWatchedGameId); }

class RunningGames : public GameStartFixture {
protected:
    void SetUp() override {
        GameStartFixture::SetUp();
        // A standing answer for the game_info action whatever id is asked. That is why tests of
        // the watched game 1002 also expect the name "太空".
        api.answer("GameList", "game_info", WebApiReply::ok(R"("game":{"game_id":1001,"game_name":"太空",
            "short_game_name":"太空","control_pic":""})"));
    }
    void TearDown() override {
        // Dismissing comes first: a chain that waits at the dialog ends only once the dialog is
        // answered, and the wait below needs it gone.
        for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
        // The state behind resumeUnderWay outlives a single test, so a resume still going here
        // would make the next test's resume be turned away.
        EXPECT_TRUE(pumpUntil([] { return !resumeUnderWay(); })) << "the resume chain ended";
        // The region manager is a singleton; the list is emptied so that a region measured in one
        // test is not seen by another.
        RegionManager::getInstance()->setRegions({});
        GameStartFixture::TearDown();
    }

    // Builds a chain of just the running-games item and hands it the flags under the item's own
    // key. As the tests use them, bit 1 makes a watch count as active and bit 4 requires something
    // active, so 5 asks for both.
    PrecedeList* itemChain(int flags) {
        return makeChain({GamePrecedeRunningGamesItem::create()}, answer(precede::kRunningGames, cocos2d::Value(flags)));
    }
    // Looks at the direct children of the running scene at the time of the call. Gives null when
    // no child has the tag or the child is of another type, so it serves both as a query and as a
    // wait condition.
    DialogMoveGame* moveGameDialog() const {
        auto* scene = cocos2d::Director::getInstance()->getRunningScene();
        return dynamic_cast<DialogMoveGame*>(scene->getChildByTag(DialogMoveGame::kTag));
    }
};

TEST_F(RunningGames, TheFlagsDecideWhichRecordsEndTheChainAtTheMoveGameDialog) {
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        int flags;
        bool goesOn;       // the item succeeds
        bool dialog;       // the move-game dialog shows
        // Null in the rows without a dialog, so it may be read only where `dialog` is true.
        const char* asked; // the game record it names
    };
    // The rows pair each record with the flags that matter to it. A watch with flags 4 fails
    // without a dialog, since it is not counted and so nothing meets the requirement; with flags 5
    // the same watch brings up the dialog. A running game brings it up even with flags 0.
    const Case cases[] = {
        {"nothing runs, no flags", nothingRuns(), 0, true, false, nullptr},
        {"nothing runs, a game required", nothingRuns(), 4, false, false, nullptr},
        {"nothing runs, a watch counts and a game required", nothingRuns(), 5, false, false, nullptr},
        {"a watch only, not counted", watching(), 0, true, false, nullptr},
        {"a watch only, counted", watching(), 1, false, true, "gameid=1002"},
        {"a watch only, counted and required", watching(), 5, false, true, "gameid=1002"},
        {"a watch only, required but not counted", watching(), 4, false, false, nullptr},
        {"a game runs, no flags", playing(), 0, false, true, "gameid=1001"},
        {"a game runs, required", playing(), 4, false, true, "gameid=1001"},
        {"an arena battle runs", playing(5), 1, false, true, "gameid=1001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRunningGames(kAccount, c.games);
        log.clear();
        // Remembered before the chain starts, so that a row without a dialog can prove it sent no
        // query of its own.
        const size_t asked = api.queries().size();
        // Two ways to stop are needed: a chain held at the dialog does not end by itself, and a
        // chain without a dialog never shows one.
        ASSERT_TRUE(runUntil(itemChain(c.flags), [&] { return log.ended() || moveGameDialog(); }));
        if (c.dialog) {
            ASSERT_NE(moveGameDialog(), nullptr);
            // Asked once; the response cache answers a later ask of the same game.
            const auto queries = api.queries();
            // Searches the queries of the whole test and not just this row's. The second row with
            // a watch, for instance, may find "gameid=1002" from the row before it.
            EXPECT_TRUE(std::any_of(queries.begin(), queries.end(),
                                    [&](const std::string& q) { return q.find(c.asked) != std::string::npos; }));
            EXPECT_FALSE(log.ended()) << "the chain waits for the user's answer";
            moveGameDialog()->dismiss();
        }
        // For a dialog row it is the dismissal that ends the chain; for the others it has ended
        // already.
        ASSERT_TRUE(pumpUntilEnded());
        const auto keys = log.keys();
        // The item's key is logged when it succeeds, so a count of 1 means the chain went past it
        // and 0 means it failed, including the rows whose dialog was dismissed.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(precede::kRunningGames)), c.goesOn ? 1 : 0);
        if (!c.dialog) {
            EXPECT_EQ(api.queries().size(), asked) << "no game record without an active game";
        }
        EXPECT_EQ(moveGameDialog(), nullptr);
    }
}

TEST_F(RunningGames, AnActiveGameWithoutAGameIdEndsTheChain) {
    Tarnix::GlsRunningGames games = playing();
    // Region 2, room 40 and mode 2 stay set, so the record still describes an active game and
    // lacks nothing but the id needed to ask for its game record.
    games.playing.gameId = 0;
    games.playing.gameMode = Tarnix::Game_Mode(2);
    server.setRunningGames(kAccount, games);
    ASSERT_TRUE(runToEnd(itemChain(0)));
    EXPECT_EQ(moveGameDialog(), nullptr);
}

TEST_F(RunningGames, AGameRecordThatCannotBeHadShowsWhyAndEndsTheChain) {
    struct Case {
        const char* what;
        WebApiReply reply;
        // The same text for both rows: the refusal's own code 5 and message "later" are not what
        // this toast shows.
        std::string toast;
    };
    const Case cases[] = {
        {"refused", WebApiReply::failure(5, "later"), Utils::formatLocalized("common_http_error", -5)},
        {"not JSON", WebApiReply::malformed(), Utils::formatLocalized("common_http_error", -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Another game each time: the response cache holds good answers.
        Tarnix::GlsRunningGames games = playing();
        // The row's index is added to 2000, which gives games 2000 and 2001.
        games.playing.gameId = 2000 + static_cast<int>(&c - cases);
        server.setRunningGames(kAccount, games);
        api.answerOnce("GameList", "game_info", c.reply);
        // Both rows expect the same text, so a toast left from the first would satisfy the second.
        clearScreen();
        log.clear();
        ASSERT_TRUE(runToEnd(itemChain(0)));
        EXPECT_EQ(moveGameDialog(), nullptr);
        // The toast may appear some frames after the chain has ended, hence the wait instead of a
        // single look.
        EXPECT_TRUE(pumpUntil([&] {
            const auto shown = toasts();
            return std::find(shown.begin(), shown.end(), c.toast) != shown.end();
        })) << c.toast;
    }
}

TEST_F(RunningGames, ASecondItemRefreshesTheDialogThatIsUpAndFails) {
    server.setRunningGames(kAccount, playing());
    // This chain is left waiting at its dialog for the rest of the test; TearDown dismisses it.
    ASSERT_TRUE(runUntil(itemChain(0), [&] { return moveGameDialog() != nullptr; }));
    DialogMoveGame* first = moveGameDialog();

    // Without this, entries of the first chain would mix with those of the second, which is the
    // one judged below.
    log.clear();
    server.setRunningGames(kAccount, watching());
    // Flags 1 make the watch count, so the second item gets as far as the dialog. Its chain ends
    // at once while the dialog stays up for the first.
    ASSERT_TRUE(runToEnd(itemChain(1)));
    EXPECT_EQ(shown<DialogMoveGame>().size(), 1u);
    // The same object, not a replacement with the same tag.
    EXPECT_EQ(moveGameDialog(), first);
    const auto keys = log.keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), std::string(precede::kRunningGames)), 0);
    // The layout that holds the record is expected as the first child of the dialog's content; the
    // cast gives null if that changes.
    auto* layout = dynamic_cast<MoveGameLayout*>(first->getContent()->getChildren().front());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getRunningGames().watching.id, 9) << "the dialog shows the second record";
}

TEST_F(RunningGames, ReceivingAMeasuredRegionOpensTheGameSceneOnTheRunningGamesServer) {
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        int flags;
    };
    const Case cases[] = {
        {"a running game: its assignment", playing(), 0},
        {"a watch only: the watch server", watching(), 1},
    };
    // The region carries the id the records name, together with a speed test result (5000 kbps,
    // ping 40), which makes it count as measured when the game is received.
    ptc::Region east;
    east.set_id(kRegion);
    east.set_name("华东");
    east.mutable_last_speed_test().set_kbps(5000);
    east.mutable_last_speed_test().set_ping(40);
    RegionManager::getInstance()->setRegions({east});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setRunningGames(kAccount, c.games);
        log.clear();
        ASSERT_TRUE(runUntil(itemChain(c.flags), [&] { return moveGameDialog() != nullptr; }));
        // The button is found by its localized title, so the lookup follows the string table and
        // not the layout.
        cocos2d::Node* receive = findButton(moveGameDialog(), Utils::getString("gls_move_game_receive"));
        ASSERT_NE(receive, nullptr);
        tap(receive);
        // Receiving does not let the waiting chain go on: it ends, and the game scene is reached
        // afterwards.
        ASSERT_TRUE(pumpUntilEnded()) << "the first chain ends";
        GameScene* scene = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
            return scene != nullptr;
        }));
        GameSceneParam& started = scene->getParam();
        EXPECT_EQ(started.getGameName(), "太空");
        // The running-game row has id 1001 and must carry room 40 and its ticket into the scene.
        // The watch row must carry watch 9 and watch server 9 instead.
        if (c.games.playing.gameId > 0) {
            EXPECT_EQ(started.getGsInfo().roomId, 40);
            EXPECT_EQ(started.getGsInfo().lobbyText, "ticket-40");
        } else {
            EXPECT_EQ(started.getObservableGame().id, 9);
            EXPECT_EQ(started.getObserveGsInfo().id, 9);
        }
        // The scene's own game ends before the test goes on.
        cocos2d::Director::getInstance()->removeScene(scene);
        // The game and watch states are global and fall back to 0 only some frames after the scene
        // is removed. The next row must start from an idle client, or its chain would meet the
        // state of this one.
        pump.frames(3);
        EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
        pump.frames(3);
    }
}

TEST_F(RunningGames, WithNothingToResumeTheDetailPageGetsTheLastSave) {
    server.setRunningGames(kAccount, nothingRuns());
    api.answerOnce("GameSave", "last_save", R"({"ret":0,"msg":"ok","serial":{"id":31,"game_id":"1001"}})");
    std::vector<int> saves;
    // With nothing under way the call falls through to a last-save request, whose serial 31
    // reaches the callback.
    resumeOrRequestLastSave(kGameId, -1, nullptr, [&](ptc::get_last_save::serial serial) { saves.push_back(serial.id()); });
    ASSERT_TRUE(pumpUntil([&] { return !saves.empty(); }));
    EXPECT_EQ(saves, std::vector<int>{31});
    const auto queries = api.queries();
    ASSERT_FALSE(queries.empty());
    EXPECT_NE(queries.back().find("a=last_save"), std::string::npos) << queries.back();
    EXPECT_EQ(queries.back().find("serial_id"), std::string::npos) << "no serial for -1";
    // A game record is needed only for a resume, so asking for one here would mean that a resume
    // had been tried.
    for (const std::string& q : queries) EXPECT_EQ(q.find("a=game_info"), std::string::npos) << q;
}

TEST_F(RunningGames, TheResumeChainsHoldTheirItemsInOrder) {
    Tarnix::GlsRunningGames arenaWithSave = playing(5);
    // A save id above 0 is what puts the save item into the detail page's chain; the lobby's chain
    // holds that item with or without one.
    arenaWithSave.playing.saveId = 12;
    struct Case {
        const char* what;
        // Both builders have this signature, so one table can cover the two.
        PrecedeList* (*build)(const Tarnix::GlsRunningGames&);
        Tarnix::GlsRunningGames games;
        std::vector<std::string> items;
    };
    // Read across the rows: mode 5 adds the battle position item just before the control image,
    // and the detail page's chains leave out the running-games item. A watch gives the same chain
    // as a game without a save.
    const Case cases[] = {
        {"the lobby's resume of an arena game", makeResumeChain, arenaWithSave,
         {precede::kGameInfo, precede::kRunningGames, precede::kGameSave, precede::kBattlePlayerPosition,
          precede::kGameControlImage, precede::kStartupGame}},
        {"the lobby's resume of a game", makeResumeChain, playing(),
         {precede::kGameInfo, precede::kRunningGames, precede::kGameSave, precede::kGameControlImage,
          precede::kStartupGame}},
        {"the detail page's resume of an arena game with a save", makeLastSaveResumeChain, arenaWithSave,
         {precede::kGameInfo, precede::kGameSave, precede::kBattlePlayerPosition, precede::kGameControlImage,
          precede::kStartupGame}},
        {"the detail page's resume of a game without a save", makeLastSaveResumeChain, playing(),
         {precede::kGameInfo, precede::kGameControlImage, precede::kStartupGame}},
        {"the detail page's resume of a watch", makeLastSaveResumeChain, watching(),
         {precede::kGameInfo, precede::kGameControlImage, precede::kStartupGame}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built and not started: freed with the frame's autorelease pool.
        EXPECT_EQ(c.build(c.games)->itemNames(), c.items);
    }
}

TEST_F(RunningGames, AWatchAloneIsResumedFromTheDetailPageIntoTheWatchedGame) {
    server.setRunningGames(kAccount, watching());
    std::vector<int> saves;
    // Asked from the page of game 1001 while the watch is of game 1002; the resume follows the
    // record and not the page.
    resumeOrRequestLastSave(kGameId, -1, nullptr, [&](ptc::get_last_save::serial serial) { saves.push_back(serial.id()); });
    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    GameSceneParam& started = scene->getParam();
    EXPECT_EQ(started.getObservableGame().id, 9);
    EXPECT_EQ(started.getObservableGame().game.gameId, kWatchedGameId);
    EXPECT_EQ(started.getObserveGsInfo().id, 9);
    EXPECT_EQ(started.getGameName(), "太空");
    EXPECT_TRUE(shown<DialogMoveGame>().empty()) << "a watch alone does not count as a running game here";
    const auto queries = api.queries();
    // Both parts must be in one query, or a game_info request for another game could pass.
    EXPECT_TRUE(std::any_of(queries.begin(), queries.end(), [](const std::string& q) {
        return q.find("a=game_info") != std::string::npos && q.find("gameid=1002") != std::string::npos;
    })) << "the record of the watched game";
    for (const std::string& q : queries) EXPECT_EQ(q.find("a=last_save"), std::string::npos) << q;
    // The callback belongs to the last-save path, which a resume replaces.
    EXPECT_TRUE(saves.empty());

    cocos2d::Director::getInstance()->removeScene(scene);
    pump.frames(3);
    EXPECT_TRUE(pumpUntil([] { return Global::getGameState() == 0 && Global::getOvserveState() == 0; }));
    pump.frames(3);
}

TEST_F(RunningGames, AnIdleClientToldOfAMovedGameOffersItOnceInTheMoveGameDialog) {
    const Tarnix::GlsRunningGames moved = resumable(playing());
    // The resume asks the lobby again, and the lobby says "moved" again.
    server.setRunningGames(kAccount, moved);
    // The offer is made to an idle client, so a state left by an earlier test would invalidate
    // what follows.
    ASSERT_EQ(Global::getGameState(), 0);
    ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, moved));
    ASSERT_TRUE(pumpUntil([&] { return moveGameDialog() != nullptr; }));
    auto* layout = dynamic_cast<MoveGameLayout*>(moveGameDialog()->getContent()->getChildren().front());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getRunningGames().playing.gameId, kGameId);
    EXPECT_FALSE(waitingDialog() && waitingDialog()->isVisible()) << "the dialog takes the waiting dialog's place";

    // While it is up, a further report starts no second resume.
    ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, moved));
    // Waiting for the log line proves the second report was handled; counting dialogs straight
    // after the push could pass too early.
    EXPECT_TRUE(pumpUntil([&] { return logged("a resume is under way"); }));
    EXPECT_EQ(shown<DialogMoveGame>().size(), 1u);

    // Answered, the resume is over (once its chain has gone): a later report
    // offers it again.
    moveGameDialog()->dismiss();
    // The waiting dialog is checked too because the resume chain may still be closing after the
    // move-game dialog has gone.
    ASSERT_TRUE(pumpUntil([&] { return moveGameDialog() == nullptr && waitingDialog() == nullptr; }));
    // The condition itself pushes the report on each poll while neither dialog is up. A single
    // push could arrive before the old resume is fully over and be turned away, and nothing would
    // repeat it.
    EXPECT_TRUE(pumpUntil([&] {
        if (!moveGameDialog() && !waitingDialog()) push(Tarnix::GlsEvent_RunningGames, moved);
        return moveGameDialog() != nullptr;
    }));
}

}  // namespace
