// The move-game dialog as the user meets it: the content each account state
// gets, what each button reports and does, the ways it closes, and the
// receive check against the lobby and web API test servers.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "JoinTestSupport.h"
#include "testing/Patience.h"
#include "RunningGamesRecords.h"

#include "base/CCEventDispatcher.h"
#include "base/CCInputInjector.h"
#include "core/MyUser.h"
#include "core/Utils.h"
#include "start/DialogMoveGame.h"
#include "lobby/GLSEventData.h"
#include "start/GameQueueScene.h"
#include "start/MoveGameLayout.h"
#include "start/MoveObserveGameAndQueueLayout.h"
#include "purchase/GameBuySVIPDialog.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "speedtest/SpeedTest.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/UIButton.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;
using Result = DialogMoveGame::MoveGameResult;

// The played game runs in region 2 and the watched one in region 3, so a record with both needs a
// speed for two regions.
constexpr int kRegion = 2;
constexpr int kOtherRegion = 3;

Tarnix::GlsRunningGames valid() { return nothingRuns(); }
Tarnix::GlsRunningGames playing(int mode = 2) { return playingOn(kRegion, 1001, mode); }
Tarnix::GlsRunningGames watching() { return watchingOn(kOtherRegion); }
// Only the fields these tests depend on are filled. A kbps of -1 stands for a region never
// measured, while 0 is a valid measurement.
ptc::Region regionOf(int id, const char* name, int kbps, int ping) {
    ptc::Region r;
    r.set_id(id);
    r.set_name(name);
    r.mutable_last_speed_test().set_kbps(kbps);
    r.mutable_last_speed_test().set_ping(ping);
    return r;
}

class MoveGameDialog : public JoinFixture {
protected:
    // Dialogs are dismissed while the fixture is still whole, because their result callback writes
    // into its results. Regions and the SVIP flag are process-wide and would otherwise carry over
    // into the next test.
    void TearDown() override {
        for (DialogMoveGame* dialog : shown<DialogMoveGame>()) dialog->dismiss();
        clearScreen();
        RegionManager::getInstance()->setRegions({});
        MyUser::setSvip(false);
        JoinFixture::TearDown();
    }

    // Opened the way the running-games item opens it.
    DialogMoveGame* open(const Tarnix::GlsRunningGames& games) {
        // Results are emptied so that closedWith() judges this opening alone. The tag set below is
        // what current() searches for. A record with nothing to show closes the dialog by itself,
        // so tests go through current() and not the returned pointer.
        results.clear();
        DialogMoveGame* dialog = DialogMoveGame::create();
        dialog->setTag(DialogMoveGame::kTag);
        dialog->setResultCallback([this](Result result) { results.push_back(result); });
        dialog->show();
        dialog->setRunningGames(&games, "太空");
        pump.frames(2);
        return dialog;
    }
    // Looks the dialog up afresh on each call, so null means it has left the running scene. That
    // is how the tests recognise a closed dialog.
    DialogMoveGame* current() const {
        auto* scene = cocos2d::Director::getInstance()->getRunningScene();
        return dynamic_cast<DialogMoveGame*>(scene->getChildByTag(DialogMoveGame::kTag));
    }
    // Gives the layout built for the current record, which is the first child of the dialog's
    // container. It is null when the dialog is gone or its container is empty; a dynamic_cast on
    // it then tells which layout was chosen.
    cocos2d::Node* content() const {
        DialogMoveGame* dialog = current();
        if (!dialog || dialog->getContent()->getChildren().empty()) return nullptr;
        return dialog->getContent()->getChildren().front();
    }
    // Compares with a list of exactly one result, so a dialog that closes without reporting fails,
    // and so does one that reports twice. If the dialog never goes away the pump times out and
    // this returns false.
    bool closedWith(Result result) {
        return pumpUntil([&] { return current() == nullptr; }) && results == std::vector<Result>{result};
    }
    // The dispatcher calls its listeners before it returns, so the record on the stack is still
    // alive while they handle the event. The record stays empty because these tests look only at
    // the code.
    void sendLobbyEvent(int code) {
        Tarnix::GlsTextPair texts;
        GLSEventData* event = GLSEventData::create(code, &texts);
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(GLS::EventCuscomName, event);
    }

    // The queue content's big buttons, by their place.
    cocos2d::Node* findPictureButton(float x, float y) const {
        // The position must match exactly, so moving a button in the layout makes this return null
        // until the coordinates in the tests are moved too.
        cocos2d::Node* layout = content();
        if (!layout) return nullptr;
        for (cocos2d::Node* child : layout->getChildren()) {
            if (dynamic_cast<cocos2d::ui::Button*>(child) && child->getPosition() == cocos2d::Vec2(x, y)) return child;
        }
        return nullptr;
    }

    // Filled by the dialog's callback in the order of the reports.
    std::vector<Result> results;
};

// Feeds one record after another to the dialog and checks which content it picks. A queue entry or
// a match turns the move content into the queue content, but a resumable record gets the move
// content even when it has queues. A mode 5 game that is not resumable closes the dialog and
// leaves a message instead.
TEST_F(MoveGameDialog, EachAccountStateGetsItsContent) {
    enum Kind { Move, Queue, Closed, BattleMessage };
    Tarnix::GlsRunningGames queued = playing();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    Tarnix::GlsRunningGames otherQueued = watching();
    // The first queue list stays empty here, to show that an entry in the second list alone is
    // enough for the queue content.
    otherQueued.queue.otherQueues = {queueEntry("华南二区", 3)};
    Tarnix::GlsRunningGames matching = watching();
    // Three matches, because the text expected for this case carries their number.
    matching.queue.matches = {match("A"), match("B"), match("C")};
    Tarnix::GlsRunningGames battle = playing(5);
    Tarnix::GlsRunningGames invalid = playing();
    // Everything else in the record is a normal played game, so the non-zero result alone is what
    // makes the dialog close.
    invalid.result = 1;
    struct Case {
        const char* what;
        Tarnix::GlsRunningGames games;
        Kind kind;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"playing", playing(), Move,
         {Utils::formatLocalized("gls_move_game_tips", "太空"), Utils::getString("gls_move_game_stop_game")}},
        {"watching", watching(), Move, {Utils::getString("gls_move_game_receive")}},
        {"playing and queueing", queued, Queue,
         {Utils::formatLocalized("gls_move_game_and_queue_server", "华东一区"),
          Utils::formatLocalized("gls_move_game_and_queue_position", 7)}},
        {"queueing in the second list only", otherQueued, Queue,
         {Utils::formatLocalized("gls_move_game_and_queue_server", "华南二区")}},
        {"playing and queueing, resumable", resumable(queued), Move, {}},
        {"watching and three matches", matching, Queue, {Utils::formatLocalized("gls_move_game_and_arena_server", 3)}},
        {"an arena battle, resumable", [&] { auto g = battle; g.resumable = true; return g; }(), Move,
         {Utils::getString("common_cancel")}},
        {"an arena battle", battle, BattleMessage, {}},
        {"nothing", valid(), Closed, {}},
        {"an invalid record", invalid, Closed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.games);
        switch (c.kind) {
        case Move:
            ASSERT_NE(dynamic_cast<MoveGameLayout*>(content()), nullptr);
            // The container is resized to suit its layout: 856 by 500 for the move content, 1150
            // by 785 for the queue content.
            EXPECT_EQ(current()->getContent()->getContentSize(), cocos2d::Size(856, 500));
            break;
        case Queue:
            ASSERT_NE(dynamic_cast<MoveObserveGameAndQueueLayout*>(content()), nullptr);
            EXPECT_EQ(current()->getContent()->getContentSize(), cocos2d::Size(1150, 785));
            break;
        case Closed:
            // Closing by itself still reports once, with NONE. The empty message list is what
            // separates this outcome from the battle one below.
            EXPECT_TRUE(closedWith(DialogMoveGame::NONE));
            EXPECT_TRUE(messages().empty());
            break;
        case BattleMessage:
            EXPECT_TRUE(closedWith(DialogMoveGame::NONE));
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messageOf(messages().front()), Utils::getString("gls_move_game_battle_not_cross_device"));
            break;
        }
        // A text counts whether it is a label or a button title. Cases that close have no texts,
        // which matters because current() is null for them by now.
        for (const std::string& text : c.texts) {
            EXPECT_TRUE(hasText(current(), text) || findButton(current(), text)) << text;
        }
        // The next open() uses the same tag, so the old dialog must be off the scene before then;
        // the frames below give the removal time to happen.
        if (current()) current()->dismiss();
        clearScreen();
        pump.frames(2);
    }
}

TEST_F(MoveGameDialog, EachButtonReportsItsChoiceAndDoesItsPart) {
    Tarnix::GlsRunningGames queued = watching();
    queued.queue.queues = {queueEntry("华东一区", 7)};
    Tarnix::GlsRunningGames matching = watching();
    matching.queue.matches = {match("A")};

    // Stop: the lobby abandons the game and watch, and says so.
    server.setRunningGames(kAccount, playing());
    open(playing());
    tap(findButton(current(), Utils::getString("gls_move_game_stop_game")));
    EXPECT_TRUE(closedWith(DialogMoveGame::STOP_GAME));
    lobbytest::RequestLogEntry abandon;
    // Waits up to two seconds for the request and copies it into the entry, whose arguments are
    // then checked. One press must give up both the games and the watches.
    ASSERT_TRUE(server.waitForRequests("AbandonGames", 1, 2s, &abandon));
    EXPECT_TRUE(abandon.args["abandonGames"].asBool());
    EXPECT_TRUE(abandon.args["abandonWatches"].asBool());
    EXPECT_TRUE(pumpUntil([&] {
        const auto shown = toasts();
        return std::count(shown.begin(), shown.end(), Utils::getString("gls_move_game_abandon_game_success")) == 1;
    }));

    // The queue: the queue scene opens.
    open(queued);
    // This spot holds the queue button when the record has queues and the match button when it has
    // matches. The spot at (840, 421) holds the button that goes on watching.
    tap(findPictureButton(310, 421));
    EXPECT_TRUE(closedWith(DialogMoveGame::GOTO_QUEUE));
    EXPECT_TRUE(pumpUntil([] {
        return dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) != nullptr;
    }));
    // Back from the queue: over it the queue rows would take the move content.
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([] {
        return dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()) == nullptr;
    }));

    // The match button: only the choice.
    open(matching);
    tap(findPictureButton(310, 421));
    EXPECT_TRUE(closedWith(DialogMoveGame::GOTO_ARENA_QUEUE));

    // Watching without SVIP opens the purchase; with it continues.
    open(queued);
    tap(findPictureButton(840, 421));
    EXPECT_TRUE(closedWith(DialogMoveGame::OPEN_SVIP));
    // The purchase dialog is opened in addition to reporting OPEN_SVIP. It is dismissed before the
    // next step so that it does not lie over the dialog opened there.
    EXPECT_EQ(shown<GameBuySVIPDialog>().size(), 1u);
    for (auto* svip : shown<GameBuySVIPDialog>()) svip->dismiss();
    // Same record and same button as before; only the flag differs, so the change from OPEN_SVIP
    // to CONTINUE_GAME comes from it alone.
    MyUser::setSvip(true);
    open(queued);
    tap(findPictureButton(840, 421));
    EXPECT_TRUE(closedWith(DialogMoveGame::CONTINUE_GAME));

    // The arena battle's cancel reports nothing chosen.
    Tarnix::GlsRunningGames battle = playing(5);
    // Without this the dialog would close with the battle message and there would be no cancel
    // button to press.
    battle.resumable = true;
    open(battle);
    tap(findButton(current(), Utils::getString("common_cancel")));
    EXPECT_TRUE(closedWith(DialogMoveGame::NONE));
}

TEST_F(MoveGameDialog, BackKeysATouchOutsideAndTheLobbyCloseItWithTheChoiceMadeSoFar) {
    // The gamepad case below sends its key through this pad, so it has to be connected first.
    connectPad();
    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"Escape", [&] { stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE); }},
        {"gamepad B", [&] { padStroke(ZervaScene::kKeyB); }},
        {"a touch outside", [&] { cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20)); }},
        {"lobby code 30", [&] { sendLobbyEvent(Tarnix::GlsEvent_TwoTexts); }},
    };
    // Each way of closing is tried twice: on an untouched dialog, which reports NONE, and after a
    // choice has been announced, which must be reported instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(playing());
        // Sent first to show that the dialog filters by code: this event leaves it open, while the
        // two-texts event in the table closes it.
        sendLobbyEvent(Tarnix::GlsEvent_AbandonGames);
        pump.frames(2);
        ASSERT_NE(current(), nullptr) << "other lobby codes change nothing";
        c.close();
        EXPECT_TRUE(closedWith(DialogMoveGame::NONE));

        // A choice announced first is what the closing reports; a second
        // record rebuilds the content and keeps it.
        open(playing());
        // Announcing the arena queue only records the choice. The dialog stays open, and the
        // result arrives when it closes.
        cocos2d::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(DialogMoveGame::kGotoArenaQueueEvent);
        Tarnix::GlsRunningGames queued = watching();
        queued.queue.queues = {queueEntry("华东一区", 7)};
        // The same dialog goes from a played game to a watched one with a queue, so its move
        // content is replaced by the queue content. The choice must survive that, as it belongs to
        // the dialog and not to the layout.
        current()->setRunningGames(&queued, "太空");
        pump.frames(2);
        ASSERT_NE(dynamic_cast<MoveObserveGameAndQueueLayout*>(content()), nullptr);
        c.close();
        EXPECT_TRUE(closedWith(DialogMoveGame::GOTO_ARENA_QUEUE));
    }
}

// Pressing receive checks the regions of the games in the record. With one game the speed decides
// the result: 5000 or 0 continues, -1 gives NONE and a notice. With two games, one measured region
// is enough to continue, and the notice names the other one.
TEST_F(MoveGameDialog, ReceiveContinuesOnlyOverAMeasuredRegion) {
    struct Case {
        const char* what;
        std::vector<ptc::Region> regions;
        Tarnix::GlsRunningGames games;
        const char* notice;  // the region the no-speed notice names, or null
        Result result;
    };
    // Joins the game played in region 2 with the one watched in region 3. The last case measures
    // only region 2, so it continues and still warns about region 3.
    Tarnix::GlsRunningGames both = playing();
    both.watching = watching().watching;
    const Case cases[] = {
        {"measured", {regionOf(kRegion, "华东", 5000, 40)}, playing(), nullptr, DialogMoveGame::CONTINUE_GAME},
        {"zero counts as measured", {regionOf(kRegion, "华东", 0, 0)}, playing(), nullptr, DialogMoveGame::CONTINUE_GAME},
        {"never measured", {regionOf(kRegion, "华东", -1, 40)}, playing(), "华东", DialogMoveGame::NONE},
        {"both regions, one measured",
         {regionOf(kRegion, "华东", 5000, 40), regionOf(kOtherRegion, "华南", -1, -1)}, both, "华南",
         DialogMoveGame::CONTINUE_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the dialog opens, and replaced for each case, so the check finds these
        // regions locally.
        RegionManager::getInstance()->setRegions(c.regions);
        open(c.games);
        tap(findButton(current(), Utils::getString("gls_move_game_receive")));
        EXPECT_TRUE(closedWith(c.result));
        if (c.notice) {
            // The notice is waited for separately, since the dialog's closing does not prove that
            // it is already on screen.
            ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
            EXPECT_EQ(messageOf(messages().front()), Utils::formatLocalized("gls_move_game_no_kbps", c.notice));
            EXPECT_EQ(buttonTitles(messages().front()),
                      (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("gls_goto_speed_test")}));
        } else {
            EXPECT_TRUE(messages().empty());
        }
        clearScreen();
    }
}

TEST_F(MoveGameDialog, TheNoSpeedNoticeMeasuresTheRegionOfTheGame) {
    // The measurement waits until the test dialog has been looked at: one
    // that ends at once closes it first.
    auto hold = std::make_shared<std::atomic<bool>>(true);
    // Replaces the real measurement with one that blocks until the flag is cleared or the test is
    // stopped, then returns fixed values. The flag is held by shared pointer, so the callback can
    // outlive this function's own copy.
    SpeedTest::setMeasurement([hold](SpeedTest& test, const ptc::Region&, int, const std::function<void(float)>&) {
        cocos2d::testing::waitFor([&] { return !*hold || test.isStopped(); });
        return SpeedTest::SpeedTestResult{20, 9000};
    });
    // Both values are -1, so receive ends with NONE and the notice whose second button starts the
    // measurement.
    RegionManager::getInstance()->setRegions({regionOf(kRegion, "华东", -1, -1)});
    open(playing());
    tap(findButton(current(), Utils::getString("gls_move_game_receive")));
    ASSERT_TRUE(closedWith(DialogMoveGame::NONE));
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    press(messages().front(), Utils::getString("gls_goto_speed_test"));

    std::vector<SpeedSingleTestDialog*> tests;
    // The list is read again on every pass, so the pointers used below come from the pass that
    // succeeded. An empty message list is part of the condition because the notice must go as the
    // test dialog comes.
    ASSERT_TRUE(pumpUntil([&] {
        tests = shown<SpeedSingleTestDialog>();
        return tests.size() == 1 && messages().empty();
    })) << "the test takes the notice's place";
    EXPECT_EQ(tests.front()->getRegion().id(), kRegion);
    EXPECT_EQ(tests.front()->getRegion().name(), "华东");
    EXPECT_EQ(tests.front()->getFirstButtonTitle(), Utils::getString("common_cancel"));
    EXPECT_EQ(tests.front()->getSecondButtonTitle(), Utils::getString("common_complete"));
    *hold = false;
    cocos2d::Node* complete = nullptr;
    // The button is searched for in the whole running scene and not in the dialog kept above, so
    // this does not depend on that dialog still being there.
    ASSERT_TRUE(pumpUntil([&] {
        complete = findButton(cocos2d::Director::getInstance()->getRunningScene(), Utils::getString("common_complete"));
        return complete != nullptr;
    }));
    pump.frames(2);
    tap(complete);
    // Asks for the base dialog type, so a leftover of any derived kind fails the check.
    EXPECT_TRUE(pumpUntil([&] { return shown<Dialog>().empty(); })) << "the result closes with its button";
    // The measurement hook is process-wide; clearing it keeps the blocking one out of later tests.
    SpeedTest::setMeasurement(nullptr);
}

TEST_F(MoveGameDialog, AnUnknownRegionIsAskedOfTheWebApi) {
    // Only region 9 is known locally. The played game is in region 2, so pressing receive has to
    // ask the web API before it can judge the speed.
    RegionManager::getInstance()->setRegions({regionOf(9, "别处", 5000, 40)});
    struct Case {
        const char* what;
        WebApiReply reply;
        bool stays;
        Result result;
        bool notice;
    };
    const Case cases[] = {
        {"measured", WebApiReply::ok(R"("data":{"id":2,"name":"华东","last_speed_test":{"kbps":5000,"ping":40}})"),
         false, DialogMoveGame::CONTINUE_GAME, false},
        {"not measured", WebApiReply::ok(R"("data":{"id":2,"name":"华东","last_speed_test":{"kbps":-1,"ping":-1}})"),
         false, DialogMoveGame::NONE, true},
        {"refused: no region to examine", WebApiReply::failure(7, "busy"), false, DialogMoveGame::NONE, false},
        {"transfer failure", WebApiReply::dropped(), true, DialogMoveGame::NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        api.answerOnce("Client", "query_region_info", c.reply);
        // Queries pile up over the cases. Searching from this index keeps an earlier case's region
        // query from passing for the one this press must send.
        const size_t asked = api.queries().size();
        open(playing());
        tap(findButton(current(), Utils::getString("gls_move_game_receive")));
        // The running game's region is asked for (after the action record of the press).
        auto regionQuery = [&] {
            const auto queries = api.queries();
            for (size_t i = asked; i < queries.size(); ++i) {
                if (queries[i].find("a=query_region_info") != std::string::npos) return queries[i];
            }
            return std::string();
        };
        ASSERT_TRUE(pumpUntil([&] { return !regionQuery().empty(); }));
        EXPECT_NE(regionQuery().find("regionid=2"), std::string::npos) << regionQuery();
        // When the transfer fails the dialog stays open with a toast. The test then dismisses it
        // itself, and that is where the NONE expected below comes from.
        if (c.stays) {
            EXPECT_TRUE(pumpUntil([&] { return !toasts().empty(); }));
            pump.frames(3);
            ASSERT_NE(current(), nullptr) << "the user may press receive again";
            current()->dismiss();
        }
        EXPECT_TRUE(closedWith(c.result));
        // Picks the case by the start of its label, so renaming the label would silently skip this
        // check. The toast joins the reply's text and code: failure 7 with "busy" shows as
        // "busy(7)".
        if (std::string(c.what).rfind("refused", 0) == 0) {
            EXPECT_TRUE(pumpUntil([&] {
                const auto shown = toasts();
                return std::find(shown.begin(), shown.end(), "busy(7)") != shown.end();
            }));
        }
        // Only the reply with a kbps of -1 leads to the notice. A refusal brings no region to
        // judge, so it closes the dialog without one.
        EXPECT_EQ(messages().size(), c.notice ? 1u : 0u);
        clearScreen();
    }
}

}  // namespace
