// The arena hall's start and reselect buttons as a user meets them: the
// operator and play-time prompts, the refresh of the stored server choice,
// the few-servers prompt, the server choice when the stored one is stale,
// the join the lobby receives, its answer with the wait dialog, and the
// reselect button's look at the account's running games.
#include "ArenaStartSupport.h"
#include "testing/Patience.h"
#include "arena/ArenaServerDialog.h"
#include "base/CCInputInjector.h"
#include "arena/ArenaWaitDialog.h"
#include "arena/DialogArenaServerItem.h"
#include "arena/GameArenaScene.h"
#include "lobby/LobbyState.h"
#include "tarnix/analytics/GoogleAnalytics.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "core/Utils.h"
#include "ui/UIButton.h"

namespace arena_test {
namespace {

using webapi_test::touchCentre;

// Flattens a JSON id array so that a test can compare the whole list, order included, in one
// assertion. A field that was not sent reads as a null value, which iterates as empty, so it shows
// up as an unequal vector.
std::vector<int> idsOf(const Json::Value& list) {
    std::vector<int> ids;
    for (const Json::Value& id : list) ids.push_back(id.asInt());
    return ids;
}

class ArenaMatchStartTest : public ArenaStartFixture {
protected:
    // Regions 2, 4 and 9 host the game at 12000, 5000 and 2000 kbit/s;
    // 5 and 6 do not host it.
    void fiveRegions() { setRegions({{2, 12000}, {4, 5000}, {9, 2000}, {5, 20000, false}, {6, 8000, false}}); }
    // Opens a new hall, taps its start button and runs one frame. That frame is enough for
    // prompts, which callers look for straight away. A join has to reach the server first and
    // needs waitForJoins. An `expired` of -1 stands for an expiry that was never sent.
    GameArenaScene* pressStart(int expired = 0) {
        GameArenaScene* hall = openHall(expired);
        touchCentre(pump, hall->getStartButton());
        pump.frames(1);
        return hall;
    }
    // Three regions and a stored choice: the start asks first whether to
    // test more servers.
    DialogMessage* startWithFewServers() {
        // Without a controller the operator prompt would come up first and hide the one wanted
        // here.
        connectPad();
        setRegions({{2, 12000}, {4, 5000}, {9, 4000}});
        storeChoice("4", "9");
        pressStart();
        return prompt("arena_testserver_less_tips");
    }
    // Counts over the singleton's whole list of hits, which keeps growing, so a caller interested
    // in one step takes the count before it and subtracts.
    size_t analyticsHits(const std::string& label) const {
        size_t count = 0;
        for (const auto& hit : Tarnix::GoogleAnalytics::Instance()->hits()) count += hit.label == label;
        return count;
    }
};

TEST_F(ArenaMatchStartTest, WithoutAControllerTheOperatorPromptComesFirstAndStaysUnderThePlayTimePrompt) {
    // Five regions keep the few-servers prompt out of the way; no pad is connected, which is what
    // brings up the operator prompt.
    fiveRegions();
    pressStart(-1);
    DialogMessage* operatorPrompt = prompt("game_select_operator_mode_only_dpad");
    ASSERT_NE(nullptr, operatorPrompt);
    EXPECT_EQ((std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("common_sure")}),
              webapi_test::buttonTitles(operatorPrompt));
    EXPECT_EQ(nullptr, prompt("arena_start_game_time_less_tips")) << "nothing else until a button is pressed";
    // Confirming moves on to the play-time check but does not close this prompt, so both are
    // expected on screen afterwards and still no join.
    pressTitled(operatorPrompt, "common_sure");
    pump.frames(2);
    EXPECT_NE(nullptr, prompt("game_select_operator_mode_only_dpad")) << "a never sent expiry means no play time";
    EXPECT_NE(nullptr, prompt("arena_start_game_time_less_tips"));
    EXPECT_TRUE(joins().empty());
}

TEST_F(ArenaMatchStartTest, TheStoredChoiceIsRefreshedByBandwidthAndTheJoinCarriesTheArenaFields) {
    // Both rows start with 9 selected. At 2000 kbit/s it falls out, and a fast host that was not
    // explicitly unselected joins in. With 4 unselected only 2 is left, giving "2" and "4"; with
    // nothing unselected 2 and 4 both go in. Regions 5 and 6 stay out in spite of their bandwidth,
    // because they do not host the game.
    const struct {
        const char* unselected;
        const char* selectedAfter;
        const char* unselectedAfter;
        std::vector<int> joined;
    } cases[] = {
        {"4", "2", "4", {2}},
        {"", "2,4", "", {2, 4}},
    };
    connectPad();
    fiveRegions();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unselected);
        storeChoice("9", c.unselected);
        // The server's log of joins runs on through both rounds, so each waits for one more than
        // it found.
        const size_t before = joins().size();
        GameArenaScene* hall = pressStart();
        ASSERT_TRUE(waitForJoins(before + 1));
        EXPECT_EQ(c.selectedAfter, selectedText());
        EXPECT_EQ(c.unselectedAfter, unselectedText());
        const Json::Value join = joins().back();
        EXPECT_EQ(c.joined, idsOf(join["serverIds"]));
        // The values are compared as Json::Value, which minds the type as well: extraFlag has to
        // arrive as a boolean false, and a 0 in its place would fail.
        const struct {
            const char* field;
            Json::Value value;
        } fields[] = {
            {"gameId", kGameId}, {"singlePackId", 0}, {"gameMode", 5},  {"gamePayment", 4},
            {"inputDevice", 0},  {"saveId", -1},      {"serialId", -1}, {"extraFlag", false},
            {"text1", ""},       {"text2", ""},       {"fightGameId", kFightGameId},
            {"text3", ""},       {"number", 0},       {"modId", -1},
        };
        for (const auto& f : fields) EXPECT_EQ(f.value, join[f.field]) << f.field;
        // The join has gone out by now, and starting must not have put another scene over the
        // hall.
        EXPECT_EQ(hall, cocos2d::Director::getInstance()->getRunningVirtualScene());
        // Dialogs are cleared and the hall popped so that the next round's hall opens on an empty
        // screen and meets the newly stored choice.
        clearScreen();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ArenaMatchStartTest, ThreeRegionsAskBeforeStartingOnTheStoredServers) {
    DialogMessage* few = startWithFewServers();
    ASSERT_NE(nullptr, few);
    EXPECT_TRUE(joins().empty());
    pressTitled(few, "arena_testless_start_lab");
    ASSERT_TRUE(waitForJoins(1));
    // The stored servers are refreshed here too: 4 was selected, 9 was unselected and stays out,
    // and 2, in neither list, is added.
    EXPECT_EQ((std::vector<int>{2, 4}), idsOf(joins().back()["serverIds"]));
    pump.frames(2);
    EXPECT_EQ(nullptr, prompt("arena_testserver_less_tips"));
}

// Both answers of the few-servers hint go on with the start: a click beside
// it, made by chance, leaves it up with nothing queued, and its start button
// still queues. (The back keys close it as a no, as for any question.)
TEST_F(ArenaMatchStartTest, AClickBesideTheFewServersHintKeepsItUp) {
    DialogMessage* few = startWithFewServers();
    ASSERT_NE(nullptr, few);
    // Two points near opposite corners of the screen, both away from the prompt's buttons.
    for (const cocos2d::Vec2 beside : {cocos2d::Vec2(40, 40), cocos2d::Vec2(1880, 1040)}) {
        SCOPED_TRACE(beside.x);
        cocos2d::InputInjector::getInstance()->tap(beside);
        pump.frames(3);
        // Compared by pointer, so a prompt that closed and was opened again would fail as well. It
        // also means that `few` can still be pressed after the loop.
        EXPECT_EQ(few, prompt("arena_testserver_less_tips")) << "the hint went";
        EXPECT_TRUE(joins().empty());
    }
    pressTitled(few, "arena_testless_start_lab");
    ASSERT_TRUE(waitForJoins(1));
    EXPECT_EQ((std::vector<int>{2, 4}), idsOf(joins().back()["serverIds"]));
}

TEST_F(ArenaMatchStartTest, AStaleStoredChoiceOpensTheServerChoiceWhoseConfirmationQueues) {
    connectPad();
    setRegions({{2, 12000}, {4, 5000}, {9, 2000}, {5, 20000, false}, {6, 8000, false}, {3, 6000}});
    // No region carries the id 7, while 3 hosts at 6000 kbit/s. One usable server in the stored
    // choice is not enough to queue on; the start asks again.
    storeChoice("7,3", "");
    pressStart();
    const auto dialogs = onScreen<ArenaServerDialog>();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_TRUE(pumpUntil([&] { return reported("116", ""); })) << "the choice's opening is counted";
    const auto rows = dialogs[0]->getRows();
    ASSERT_EQ(3u, rows.size()) << "regions 2, 4 and 3 qualify";
    for (DialogArenaServerItem* row : rows) {
        // The rows come up ticked, so tapping all but region 3 unticks them and leaves 3 as the
        // only server to join with.
        if (row->getRegionId() != 3) touchCentre(pump, row);
    }
    touchCentre(pump, dialogs[0]->getFinishButton());
    ASSERT_TRUE(waitForJoins(1));
    EXPECT_EQ((std::vector<int>{3}), idsOf(joins().back()["serverIds"]));
    // Confirming a choice opened by the start records the game as well as queueing; opened by
    // reselect it leaves the record at -1.
    EXPECT_EQ(kGameId, arenaGameRecord.game_id());
    EXPECT_EQ("3", selectedText());
}

// 选择竞技服务器 opened from the hall's start, by Return or by a click,
// shows 完成 lit: a Return at once takes the servers as they stand ticked
// (a press on a row turns its tick), and the rows are a Down away, where
// Return turns the lit row's tick.
TEST_F(ArenaMatchStartTest, TheServerChoiceOpensWithFinishLitAndTheServersADownAway) {
    connectPad();
    fiveRegions();
    // Runs all four pairings of how the dialog is opened and what is done next, since a click and
    // a key press could leave the focus in different places.
    for (const bool byKeys : {true, false}) {
        for (const bool finishAtOnce : {true, false}) {
            SCOPED_TRACE(std::string(byKeys ? "opened by Return" : "opened by a click") +
                         (finishAtOnce ? ", then Return" : ", then Down"));
            // With both lists empty there is no choice to start on, so the start opens the dialog.
            storeChoice("", "");
            GameArenaScene* hall = openHall();
            if (byKeys) {
                // Return goes to the focused widget, so the start button must hold the focus
                // first.
                FocusManager::setFocus(hall->getStartButton());
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
            } else {
                touchCentre(pump, hall->getStartButton());
            }
            ASSERT_TRUE(pumpUntil([&] { return !onScreen<ArenaServerDialog>().empty(); }));
            pump.frames(1);
            ArenaServerDialog* dialog = onScreen<ArenaServerDialog>().front();
            const auto rows = dialog->getRows();
            ASSERT_EQ(2u, rows.size()) << "regions 2 and 4 are fast enough";
            EXPECT_EQ(FocusManager::getFocusedWidget(), dialog->getFinishButton());
            EXPECT_TRUE(dialog->getFinishButton()->isHighlighted()) << "完成 is not drawn lit";
            // Rows are ticked although nothing was stored; this is why an immediate Return yields
            // "2,4".
            ASSERT_TRUE(rows[0]->isTicked());
            if (finishAtOnce) {
                // Toasts from earlier rounds may still be listed, so only those added after this
                // count are searched.
                const size_t toastsBefore = toasts().size();
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
                pump.frames(2);
                EXPECT_EQ("2,4", selectedText()) << "Return did not take the servers ticked";
                const std::vector<std::string> all = toasts();
                // The minimum keeps the start iterator within the list should it have become
                // shorter since the count was taken.
                const std::vector<std::string> shown(all.begin() + static_cast<long>(std::min(toastsBefore, all.size())),
                                                     all.end());
                EXPECT_EQ(std::find(shown.begin(), shown.end(), Utils::getString("arena_noselect_server_toast_tips")),
                          shown.end());
                EXPECT_TRUE(onScreen<ArenaServerDialog>().empty());
            } else {
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
                EXPECT_EQ(FocusManager::getFocusedWidget(), rows[0]) << "the first server is not a Down away";
                EXPECT_TRUE(rows[0]->isHighlighted());
                // Two presses, off and on again, show that Return toggles the row and does not
                // merely clear it.
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
                EXPECT_FALSE(rows[0]->isTicked()) << "Return took no row";
                stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
                EXPECT_TRUE(rows[0]->isTicked());
                dialog->dismiss();
            }
            clearScreen();
            cocos2d::Director::getInstance()->popScene();
            pump.frames(2);
        }
    }
}

TEST_F(ArenaMatchStartTest, AnAcceptedJoinSetsTheQueuedGameAndShowsTheWaitDialog) {
    connectPad();
    fiveRegions();
    // The first two codes mean queued with a wait dialog, 0 means queued without one, and the last
    // is a refusal that leaves the record untouched. The dialog's count comes from the stored
    // choice, so "2,4" gives 2 servers with 2 as the first.
    const struct {
        int result;
        const char* selected;  // when the answer arrives
        bool waits;
        bool queued;
        int servers;  // the wait dialog's count
    } cases[] = {
        {-777, "2", true, true, 1},
        {-888, "2,4", true, true, 2},
        {0, "", false, true, 0},
        {101290002, "2", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // A fresh record reads -1 as its game id, so a game left by the previous round cannot pass
        // for this one's.
        arenaGameRecord = ptc::game_entity();
        GameArenaScene* hall = openHall();
        const size_t successes = analyticsHits("ArenaGameReadleSuccess");
        // Stored only after the hall has opened: the dialog must go by the choice as it stands
        // when the answer arrives.
        storeChoice(c.selected, "");
        Tarnix::GlsReply reply;
        reply.code = c.result;
        reply.message = "answer";
        // The answer is pushed without pressing start, as the hall reacts to the event itself.
        ASSERT_TRUE(push(Tarnix::GlsEvent_JoinQueue, reply));
        pump.frames(2);
        EXPECT_EQ(c.queued ? kGameId : -1, arenaGameRecord.game_id());
        EXPECT_EQ(c.queued ? 1u : 0u, analyticsHits("ArenaGameReadleSuccess") - successes);
        const auto waits = onScreen<ArenaWaitDialog>();
        ASSERT_EQ(c.waits ? 1u : 0u, waits.size());
        if (c.waits) {
            EXPECT_EQ(2, waits[0]->getFirstServerId());
            EXPECT_EQ(c.servers, waits[0]->getServerCount());
            EXPECT_EQ("KOF", waits[0]->getGameName());
            waits[0]->dismiss();
        }
        (void)hall;
        clearScreen();
        cocos2d::Director::getInstance()->popScene();
        pump.frames(2);
    }
}

TEST_F(ArenaMatchStartTest, ReselectOffersToLeaveARunningQueueOrOtherwiseChoosesWithoutStarting) {
    connectPad();
    fiveRegions();
    Tarnix::GlsRunningGames queued;
    queued.result = 0;
    Tarnix::GlsQueueEntry entry;
    entry.regionId = 12;
    queued.queue.queues.push_back(entry);
    server.setRunningGames(lobby_test::kAccount, queued);
    GameArenaScene* hall = openHall();
    touchCentre(pump, hall->getReselectButton());
    // The button first asks the server for the running games, so the prompt takes a round trip to
    // appear.
    ASSERT_TRUE(pumpUntil([&] { return prompt("arnea_start_game_inqueue_tips2") != nullptr; }));
    pressTitled(prompt("arnea_start_game_inqueue_tips2"), "arean_quit_queue");
    lobbytest::RequestLogEntry left;
    ASSERT_TRUE(server.waitForRequests("LeaveQueue", 1, cocos2d::testing::kPatience, &left));
    // Region 12 is not among the hall's regions; the id can only come from the queue entry in the
    // server's answer.
    EXPECT_EQ((std::vector<int>{12}), idsOf(left.args["regionIds"]));
    clearScreen();

    server.setRunningGames(lobby_test::kAccount, Tarnix::GlsRunningGames{});
    Tarnix::GlsRunningGames idle;
    // A result of 0 with no queue entry is a successful answer that reports nothing running, which
    // leads to the server choice.
    idle.result = 0;
    server.setRunningGames(lobby_test::kAccount, idle);
    touchCentre(pump, hall->getReselectButton());
    ASSERT_TRUE(pumpUntil([&] { return !onScreen<ArenaServerDialog>().empty(); }));
    touchCentre(pump, onScreen<ArenaServerDialog>().front()->getFinishButton());
    pump.frames(2);
    // Both fast regions come up ticked, so finishing at once stores them.
    EXPECT_EQ("2,4", selectedText()) << "the choice is stored";
    EXPECT_TRUE(joins().empty()) << "but nothing is queued";
    EXPECT_EQ(-1, arenaGameRecord.game_id());
}

TEST_F(ArenaMatchStartTest, ARunningGamesAnswerAfterTheHallWasPoppedDoesNothing) {
    connectPad();
    fiveRegions();
    // The server keeps its answer back, which lets the test push one itself once the hall is gone.
    server.ignoreRequests("RequestRunningGame");
    GameArenaScene* hall = openHall();
    touchCentre(pump, hall->getReselectButton());
    // The request has to be out before the pop; otherwise there would be no outstanding question
    // for the late answer to belong to.
    ASSERT_TRUE(server.waitForRequests("RequestRunningGame", 1, cocos2d::testing::kPatience));
    cocos2d::Director::getInstance()->popScene();
    pump.frames(3);
    Tarnix::GlsRunningGames idle;
    idle.result = 0;
    // The push must succeed, or the empty screen below would prove nothing about a late answer.
    ASSERT_TRUE(push(Tarnix::GlsEvent_RunningGames, idle));
    pump.frames(2);
    EXPECT_TRUE(onScreen<ArenaServerDialog>().empty());
}

}  // namespace
}  // namespace arena_test
