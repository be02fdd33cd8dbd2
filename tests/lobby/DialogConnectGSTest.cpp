// The offer of an assigned game server as the user meets it: the lobby
// assigns, the dialog counts down, rumbles the gamepads and answers the
// start, the give-up and the end of its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "api_support/LayoutChecks.h"
#include "gameserver/GameServer.h"
#include "ConnectGSFixture.h"
#include "JoinTestSupport.h"
#include "2d/CCLabel.h"
#include "2d/CCSprite.h"
#include "api_support/WebApiTestSupport.h"
#include "testing/Patience.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "core/ZervaEventData.h"
#include "game/GameScene.h"
#include "start/DialogConnectGS.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/GameQueueScene.h"
#include "start/GameQueueServerDialog.h"
#include "start/RefusedJoin.h"
#include "speedtest/RegionManager.h"
#include "tarnix/gs/GsConnect.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIRichText.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;


// The three confirmation times differ on purpose, so the total shows which one the dialog picked.
// Each case opens a fresh offer, reads its first title, lets one tick pass under another
// membership and one under its own again, then checks the layout and dismisses the offer before
// the next case sets up its own.
TEST_F(ConnectGS, TheTimeFollowsTheMembershipAndMembersSeeTheirMarkInTheStartButton) {
    // total is the whole time chosen for the user, while title is what the button shows as soon as
    // the offer stands, one second less: 45 gives "(44". A buttonWidth of 0 means the width is not
    // checked.
    struct Case {
        const char* name;
        bool vip, svip;
        int mode;
        int total;
        std::string title;
        float buttonWidth;
    };
    const std::string go = Utils::getString("gls_start_game");
    const std::vector<Case> cases{
        {"neither", false, false, 4, 30, go + "(29)", 0},
        {"VIP", true, false, 4, 45, go + "(44[icon])", 385},
        {"SVIP, even with a longer VIP time", true, true, 4, 20, go + "(19[icon])", 385},
        {"SVIP in an arena: no mark", true, true, 5, 20, go + "(19)", 385},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        // assignment() gives all three memberships the same 30 seconds; the next two lines set VIP
        // to 45 and SVIP to 20. With both memberships on, 20 must win, so SVIP goes before VIP
        // even where its time is the shorter one.
        Tarnix::GlsConnectGSInfo info = assignment(30, c.mode);
        info.vipConfirmSeconds = 45;
        info.svipConfirmSeconds = 20;
        DialogConnectGS* dialog = offer(info);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getTotal(), c.total);
        EXPECT_EQ(startTitle(dialog), c.title);
        if (c.buttonWidth > 0) {
            EXPECT_EQ(dialog->getButton(0)->getContentSize().width, c.buttonWidth);
        }
        // The words, the seconds and the mark side by side on the plate, and
        // no second title under them, also once the membership changed.
        cocos2d::ui::Button* start = dialog->getButton(0);
        // The membership is turned over while the offer stands and a tick passes, so the title is
        // written once for another kind of user. For the VIP case this second is spent as no
        // member at all, then the flags go back and a second tick writes the member's title again.
        MyUser::setVip(!c.vip);
        MyUser::setSvip(false);
        pump.advance(1.0);
        MyUser::setVip(c.vip);
        MyUser::setSvip(c.svip);
        pump.advance(1.0);
        // The line is looked up afresh, after both ticks, rather than kept from before them.
        // Offers that have no such child at this point skip the layout checks.
        if (auto* line = dynamic_cast<cocos2d::ui::RichText*>(start->getChildByTag(DialogConnectGS::kTagMembershipTitle))) {
            EXPECT_EQ(start->getTitleText(), "") << "the plain title under the member's line";
            // One more frame lets the rich text lay out its pieces before their places are
            // compared.
            pump.frames(1);
            const auto& pieces = line->getRenderedNodes();
            for (ssize_t i = 0; i < pieces.size(); ++i) {
                EXPECT_TRUE(webapi_test::standsInside(pieces.at(i), start)) << i;
                // Neighbours are compared in pairs, so the first piece has nothing to stand apart
                // from.
                if (i > 0) {
                    EXPECT_TRUE(webapi_test::standApart(pieces.at(i - 1), pieces.at(i))) << i;
                }
            }
        }
        EXPECT_TRUE(DialogConnectGS::isShowing());
        dialog->dismiss();
        // No frame is pumped in between: dismissing has to clear the showing state at once, not
        // when the dialog has left the screen.
        EXPECT_FALSE(DialogConnectGS::isShowing());
    }
}

// Follows one count from end to end: 30 seconds show as 29 on opening, 28 after a tick, 27 after
// the detour over the give-up page, 0 after 27 more, and the question comes with the tick after
// that. The edge times and the arena's wording follow.
TEST_F(ConnectGS, TheCountdownEndsInTheRejoinPageOneTickAfterZero) {
    DialogConnectGS* dialog = offer(assignment(30));
    const std::string go = Utils::getString("gls_start_game");
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    // The message names the whole time, 30, while the button beside it already counts 29.
    EXPECT_EQ(messageOf(dialog), Utils::formatLocalized("gls_start_game_tips", 30));
    EXPECT_EQ(startTitle(dialog), go + "(29)");
    pump.advance(1.0);
    EXPECT_EQ(startTitle(dialog), go + "(28)");

    // To the give-up page and back costs a second.
    pressPage(dialog, Utils::getString("gls_giveup_game"));
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kGiveUpPage);
    EXPECT_EQ(messageOf(dialog), Utils::getString("gls_giveup_game_tips"));
    pressPage(dialog, Utils::getString("common_cancel"));
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    EXPECT_EQ(startTitle(dialog), go + "(27)");

    // The 27 ticks take the shown 27 exactly to 0. The start page must still stand there, so the
    // player can press start during the whole last second.
    pump.advance(27.0);
    EXPECT_EQ(startTitle(dialog), go + "(0)");
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kStartPage);
    pump.advance(1.0);
    EXPECT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
    EXPECT_EQ(messageOf(dialog), Utils::getString("gls_rejoin_queue_tips"));
    EXPECT_EQ(buttonTitles(dialog),
              (std::vector<std::string>{Utils::getString("common_cancel"), Utils::getString("gls_rejoin_queue")}));
    dialog->dismiss();

    // The title is compared only where the start page is expected to stand, so the empty string of
    // the 0 case is never used.
    struct Edge {
        int seconds;
        int page;
        std::string title;
    };
    // Zero and a negative time part ways: 0 seconds ends in the rejoin question, while -3 keeps
    // the start page with no words on its button, even after two seconds.
    for (const Edge& e : {Edge{0, DialogConnectGS::kRejoinPage, ""}, Edge{-3, DialogConnectGS::kStartPage, ""}}) {
        SCOPED_TRACE(e.seconds);
        DialogConnectGS* edge = offer(assignment(e.seconds));
        pump.advance(2.0);
        EXPECT_EQ(edge->getPage(), e.page);
        if (e.page == DialogConnectGS::kStartPage) {
            EXPECT_EQ(startTitle(edge), e.title);
        }
        edge->dismiss();
    }
    // No time is advanced here beyond the single frame offer() pumps, so an offer of 0 seconds
    // must come up with the question already on it. Mode 5 changes both the message and the second
    // button to the arena's words.
    DialogConnectGS* arena = offer(assignment(0, 5));
    EXPECT_EQ(messageOf(arena), Utils::getString("gls_rejoin_arena_tips"));
    EXPECT_EQ(buttonTitles(arena)[1], Utils::getString("gls_rejoin_arena"));
    arena->dismiss();
}

// Giving up takes two presses, the give-up button and then the confirmation. The requests are
// checked first, then that the dialog is gone, and last the words the player reads.
TEST_F(ConnectGS, GivingUpTellsTheLobbyAndLeavesTheQueue) {
    DialogConnectGS* dialog = assignedThroughTheLobby();
    ASSERT_NE(dialog, nullptr);
    // Read before the presses, because the confirmed give-up closes the dialog and the pointer
    // must not be used after that.
    const int assigned = dialog->getGsInfo().roomId;
    pressPage(dialog, Utils::getString("gls_giveup_game"));
    pressPage(dialog, Utils::getString("common_sure"));
    lobbytest::RequestLogEntry told;
    ASSERT_TRUE(server.waitForRequests("TellResult", 1, 3s, &told));
    EXPECT_EQ(told.args["regionId"], kRegion);
    EXPECT_EQ(told.args["roomId"], assigned);
    // A result of 1 is what reports the server as given up; the code stays 0 beside it.
    EXPECT_EQ(told.args["result"], 1);
    EXPECT_EQ(told.args["code"], 0);
    lobbytest::RequestLogEntry left;
    ASSERT_TRUE(server.waitForRequests("LeaveQueue", 1, 3s, &left));
    EXPECT_EQ(left.args["regionIds"], ids({kRegion}));
    EXPECT_TRUE(gone(dialog));
    EXPECT_FALSE(DialogConnectGS::isShowing());
    // The lobby takes the leave of the queue that offered the server: the
    // player reads that he left it, and no failure.
    const std::string leftWords = Utils::getString("gls_leave_queue_success");
    // The words depend on the lobby's answer, which may come some frames after the request was
    // logged, so the toasts are polled rather than read once.
    EXPECT_TRUE(pumpUntil([&] {
        const auto shown = toasts();
        return std::find(shown.begin(), shown.end(), leftWords) != shown.end();
    }));
    for (const std::string& toast : toasts()) {
        EXPECT_EQ(toast.find("退出排队失败"), std::string::npos) << toast;
    }
}

// Both answers to the run-out question are played, cancel first. Either one closes the dialog and
// sends a single exit event for the queue scene; only the rejoin answer sends another join.
TEST_F(ConnectGS, TheRejoinPageQueuesAgainOrOnlyClosesTheQueueScene) {
    for (bool again : {false, true}) {
        SCOPED_TRACE(again);
        // Events heard in the first round would otherwise be counted again, and the check for
        // exactly one exit event would fail in the second.
        heard.clear();
        DialogConnectGS* dialog = assignedThroughTheLobby();
        ASSERT_NE(dialog, nullptr);
        pump.advance(31.0);
        ASSERT_EQ(dialog->getPage(), DialogConnectGS::kRejoinPage);
        // Counted after the time ran out, so the join that led to this offer is already in it and
        // the next one can only come from the answer.
        const size_t before = joins();
        pressPage(dialog, Utils::getString(again ? "gls_rejoin_queue" : "common_cancel"));
        EXPECT_TRUE(gone(dialog));
        EXPECT_EQ(customEvents(kGameQueueSceneExitEvent).size(), 1u);
        if (again) {
            lobbytest::RequestLogEntry join;
            ASSERT_TRUE(waitForJoins(before + 1, &join));
            EXPECT_EQ(join.args["gameId"], kGame);
            EXPECT_EQ(join.args["gameMode"], 4);
        } else {
            // A join sent by mistake would not show at once, so a few frames pass before the count
            // is compared.
            pump.frames(5);
            EXPECT_EQ(joins(), before);
        }
        EXPECT_TRUE(server.requests("TellResult").empty()) << "the lobby is told nothing when time runs out";
        // The rest of the round clears what the rejoin brought up, waiting dialog, pages and any
        // offer still shown, so the next round starts from an empty screen.
        timeline.advance(6);
        waitForNoWaiting();
        clearScreen();
        for (auto* queue : shown<DialogConnectGS>()) queue->dismiss();
    }
}

// First the ways a player might try to get rid of the dialog without answering, then the lobby
// events that do or do not take it away.
TEST_F(ConnectGS, OnlyTheLobbyOrTheButtonsCloseIt) {
    ASSERT_NE(offer(assignment(30)), nullptr);
    connectPad();
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    padStroke(ZervaScene::kKeyB);
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(20, 20));
    pump.frames(3);
    ASSERT_EQ(shown<DialogConnectGS>().size(), 1u) << "back, B and a touch outside leave it open";

    struct Case {
        const char* name;
        int code;
        int seconds;  // the confirmation times the running-games answer holds
        bool closes;
    };
    // The same event code appears twice and only the confirmation time decides: 12 seconds keeps
    // the offer, 0 closes it. The two-texts event closes it without carrying any assignment.
    for (const Case& c : {Case{"still pending", Tarnix::GlsEvent_RunningGames, 12, false},
                          Case{"no longer pending", Tarnix::GlsEvent_RunningGames, 0, true},
                          Case{"two texts", Tarnix::GlsEvent_TwoTexts, 0, true}}) {
        SCOPED_TRACE(c.name);
        // The first two cases share the offer opened at the top, since the first must leave it
        // standing. Only the third finds none and opens its own.
        if (shown<DialogConnectGS>().empty()) offer(assignment(30));
        if (c.code == Tarnix::GlsEvent_RunningGames) {
            Tarnix::GlsRunningGames games;
            games.result = 0;
            // The helper writes the seconds into all three membership times, so the outcome does
            // not hang on which of them the dialog reads.
            games.playing = assignment(c.seconds);
            ASSERT_TRUE(push(c.code, games));
        } else {
            ASSERT_TRUE(push(c.code, Tarnix::GlsTextPair{"a", "b"}));
        }
        pump.frames(3);
        EXPECT_EQ(shown<DialogConnectGS>().empty(), c.closes);
    }
}

// The log holds each strength asked for, in order. Four pulses are four pairs of on and 0, and
// dismissing adds one more 0, which makes nine entries; with the tips off only that last one
// remains.
TEST_F(ConnectGS, EveryConnectedGamepadRumblesFourTimesUnlessTheTipsAreOff) {
    connectPad();
    struct Case {
        int tipsSwitch;
        std::vector<int> strengths;
    };
    const int on = DialogConnectGS::kRumbleOn;
    // Switch values 0 and 1 both rumble and only 2 silences the pads, so the switch must not be
    // read as a plain on and off.
    for (const Case& c : {Case{0, {on, 0, on, 0, on, 0, on, 0, 0}}, Case{1, {on, 0, on, 0, on, 0, on, 0, 0}},
                          Case{2, {0}}}) {
        SCOPED_TRACE(c.tipsSwitch);
        UserProfile::getInstance()->setConnectGsTipsSwitch(c.tipsSwitch);
        rumbles.calls.clear();
        DialogConnectGS* dialog = offer(assignment(30));
        // Long enough for all four pulses to finish, and for a fifth to show up in the log if
        // there were one.
        pump.advance(8.0);
        dialog->dismiss();  // the last 0 comes from leaving
        EXPECT_EQ(rumbles.strengths(), c.strengths);
        for (const auto& call : rumbles.calls) EXPECT_EQ(call.deviceId, kPadId);
    }
    // The profile is a shared instance that outlives this test, so the switch is put back for
    // whichever test runs next.
    UserProfile::getInstance()->setConnectGsTipsSwitch(0);
}

// With mode 1 the row is there and ticked from the start: starting sets mode 2, unticking first
// leaves 1. With mode 0 there is no row and the mode stays 0.
TEST_F(ConnectGS, TheVrRowSetsTheVrModeOnlyWhenTicked) {
    // A refused game record does not stop the start: it goes on to a game
    // scene without a server's address, which each case leaves again.
    api.answer("GameList", "game_info", WebApiReply::failure(3, "held"));
    struct Case {
        int mode;
        bool row;
        bool untick;
        int after;
    };
    for (const Case& c : {Case{1, true, false, 2}, Case{1, true, true, 1}, Case{0, false, false, 0}}) {
        // Gives each case its own number in a failure message: 10, 11 and 0.
        SCOPED_TRACE(c.mode * 10 + c.untick);
        UserProfile::getInstance()->setCustomVRMode(c.mode);
        DialogConnectGS* dialog = offer(assignment(30));
        auto* row = dynamic_cast<GameVRConfim*>(dialog->getContentLayout()->getChildByName("GameVRConfim"));
        ASSERT_EQ(row != nullptr, c.row);
        if (c.untick) {
            tap(row);
            EXPECT_FALSE(DialogConnectGS::openVrOnStart);
        }
        // The plain title carries the running count, so it is read at the moment of the press.
        // This works because the user here is no member; a member's button keeps its plain title
        // empty.
        pressPage(dialog, dialog->getButton(0)->getTitleText());
        EXPECT_TRUE(gone(dialog));
        EXPECT_EQ(UserProfile::getInstance()->getCustomVRMode(), c.after);
        // The waiting dialog goes when the start's chain ends; its last
        // question's answer then brings the game scene.
        ASSERT_TRUE(waitForNoWaiting());
        ASSERT_TRUE(webapi_test::pumpUntilAnswered(pump));
        GameScene* game = nullptr;
        // The whole scene stack is searched, not just the running scene, and the first game scene
        // found is the one left.
        for (auto* scene : cocos2d::Director::getInstance()->getSceneStack()) {
            if (!game) game = dynamic_cast<GameScene*>(scene);
        }
        if (game) {
            ASSERT_TRUE(leaveGame(game));
        }
        clearScreen();
    }
    UserProfile::getInstance()->setCustomVRMode(0);
}

// Follows the assigned address through the start: the test server's port goes into the lobby's
// assignment, from there into the offer, and must come out in the game scene's start info. A real
// connection with that info then proves it usable.
TEST_F(ConnectGS, StartingRunsTheChainToAGameSceneThatReachesTheAssignedServer) {
    zerva_test::GameServer game;
    // An ASSERT inside a helper only leaves the helper, so this wrapper is needed to stop the test
    // as well when the game server did not start.
    ASSERT_NO_FATAL_FAILURE(serveStartsFrom(game));

    DialogConnectGS* dialog = assignedThroughTheLobby();
    ASSERT_NE(dialog, nullptr);
    // Clears what queueing and assigning sent, so the counts of one below belong to the start
    // alone.
    heard.clear();
    pressPage(dialog, dialog->getButton(0)->getTitleText());
    EXPECT_TRUE(gone(dialog));
    EXPECT_EQ(customEvents(kGameQueueSceneExitEvent).size(), 1u);
    EXPECT_EQ(customEvents("DIALOG_CONNECTGS_START_GAME").size(), 1u);

    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return scene != nullptr;
    }));
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
    EXPECT_EQ(customEvents("DISMISS_GAME_TOOLTIPS_ACTION").size(), 1u);
    lobbytest::RequestLogEntry reported;
    ASSERT_TRUE(server.waitForRequests("ReportSpeedAndCPUScore", 1, 3s, &reported));
    EXPECT_EQ(reported.args["cpuScore"], 24925);
    EXPECT_EQ(reported.args["gameId"], kGame);
    bool askedHevc = false;
    // The question may stand anywhere among the logged requests, so all are looked through instead
    // of the last one.
    for (const auto& request : api.requests()) askedHevc = askedHevc || request.action() == "can_use_hevc";
    EXPECT_TRUE(askedHevc);

    GameSceneParam& record = scene->getParam();
    EXPECT_EQ(record.getGameName(), "太空");
    const GameStartInfo& start = record.buildStartInfo();
    EXPECT_EQ(start.desc.address, "127.0.0.1");
    EXPECT_EQ(start.desc.tcpPort, game.port());
    // The info built by the scene is used for an actual connection; the game id is then read from
    // what the server received, not from what the client holds.
    const Tarnix::ResultMessage result = connectOnce(start.desc);
    ASSERT_EQ(result.s_Code, 0) << result.s_Desc << " " << game.descriptionProblem();
    EXPECT_EQ(game.description()["gameId"].asInt(), kGame);
    EXPECT_TRUE(leaveGame(scene));
}

// The queue page's change-server dialog is the page's: the game the offer
// starts comes up without it, and the pad plays the game.
TEST_F(ConnectGS, TheQueuePagesServerDialogGoesWithThePageWhenTheOfferedGameStarts) {
    // The steps of queuedAndAssigned() are done by hand here, because the queue page and its
    // dialog have to be opened between the join and the assignment.
    zerva_test::GameServer game;
    ASSERT_NO_FATAL_FAILURE(serveStartsFrom(game));
    const auto serverDialog = [] {
        // Searches everything under the running scene rather than under the queue page, so a
        // dialog that outlived its page would still be found once the game is up.
        const auto found = webapi_test::descendantsOf<GameQueueServerDialog>(cocos2d::Director::getInstance()->getRunningScene());
        return found.empty() ? nullptr : found.front();
    };

    ASSERT_EQ(gls->startGame(tileStart()), 0);
    ASSERT_TRUE(waitForJoins(1));
    ASSERT_TRUE(pumpUntil([&] { return server.queueOf(kRegion).size() == 1; }));
    timeline.advance(6);
    const std::string change = Utils::getString("game_queue_change_server");
    GameQueueScene* queue = nullptr;
    // The page can be there before its button, so both are waited for before the button is tapped.
    ASSERT_TRUE(pumpUntil([&] {
        queue = dynamic_cast<GameQueueScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        return queue && findButton(queue, change);
    }));
    ASSERT_TRUE(waitForNoWaiting());
    tap(findButton(queue, change));
    ASSERT_TRUE(pumpUntil([&] { return serverDialog() != nullptr; }));

    // From here on the offer comes up while the server dialog is still open, which is the
    // situation under test.
    ASSERT_TRUE(server.assignFront(kRegion));
    ASSERT_TRUE(pumpUntil([&] { return !shown<DialogConnectGS>().empty(); }));
    DialogConnectGS* offered = shown<DialogConnectGS>().front();
    connectPad();
    pressPage(offered, offered->getButton(0)->getTitleText());
    GameScene* scene = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        scene = dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
        // The scene alone is not enough: the pad stroke below has to reach the game server, so the
        // wait goes on until the game state says the game runs.
        return scene && Global::getGameState() == 2;
    }));
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
    EXPECT_EQ(stacked<GameQueueScene>(), 0);
    EXPECT_EQ(serverDialog(), nullptr) << "the queue page's dialog stands over the game";

    const auto padInputs = [&] {
        size_t count = 0;
        // Other kinds of input may be in the server's record too, so only gamepad events are
        // counted.
        for (const zerva_test::RecordedInput& input : game.inputs()) count += input.event["kind"] == "gamepad";
        return count;
    };
    // Events recorded before the stroke must not pass for it. The check asks for more than this
    // count, not for an exact number, since one stroke is a press and a release.
    const size_t before = padInputs();
    padStroke(cocos2d::Controller::BUTTON_A);
    EXPECT_TRUE(game.waitFor([&] { return padInputs() > before; }, cocos2d::testing::kPatience))
        << "the pad's A does not reach the game";
    EXPECT_TRUE(leaveGame(scene));
}

// Taking a dialog off its page is not an answer: the offer still counts as showing, and the next
// page gets a new dialog for the same room.
TEST_F(ConnectGS, APendingOfferFollowsTheUserToTheNextPageWithAFreshCountdown) {
    DialogConnectGS* first = assignedThroughTheLobby();
    ASSERT_NE(first, nullptr);
    pump.advance(5.0);
    // Read five seconds into the count, so a countdown merely carried over could only be equal or
    // lower, and a higher one must have begun anew.
    const int left = first->getRemaining();
    const int assigned = first->getGsInfo().roomId;
    // The page it stood on went, the offer was not answered.
    first->retain();
    // The reference taken just above keeps the first dialog alive past this removal. Without it
    // the object could be freed and its address reused by the new dialog, and comparing the two
    // pointers below would mean nothing.
    first->removeFromParent();
    ASSERT_TRUE(DialogConnectGS::isShowing());
    cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
    ASSERT_TRUE(pumpUntil([&] { return !shownAnywhere<DialogConnectGS>().empty(); }));
    DialogConnectGS* again = shownAnywhere<DialogConnectGS>().front();
    EXPECT_NE(again, first);
    EXPECT_GT(again->getRemaining(), left);
    EXPECT_EQ(again->getGsInfo().roomId, assigned);
    // Gives back the reference taken before the removal, once the last comparison with the first
    // dialog is done.
    first->release();
}

}  // namespace
