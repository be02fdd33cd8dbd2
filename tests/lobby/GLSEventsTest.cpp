// Lobby events on the UI thread: who sees them in which order, and the glue's
// own reaction to each, as the lobby test server sends them.
#include "LobbyTestSupport.h"
#include "testing/Patience.h"

#include "2d/CCScene.h"
#include "base/CCInputInjector.h"
#include "ui/DialogWaiting.h"
#include "ui/UIButton.h"

#include <thread>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/ChatStore.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyState.h"
#include "lobby/RunningGames.h"
#include "start/DialogConnectGS.h"
#include "tarnix/lobby/GlsEvents.h"
#include "ui/DialogMessage.h"
#include "ui/ZervaScene.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using namespace Tarnix;

// Stands in for the embedded web page scene: the glue knows it by name.
class WebViewScene : public ZervaScene {};

// Every test here starts signed in and connected, on the UI thread with `page` on screen. Records
// go in through the test server, and the results are read from the glue, the scene, the log or the
// toasts after the frames have been pumped.
class LobbyEvents : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check connect() would run on a half-built fixture.
        if (HasFatalFailure()) return;
        connect();
    }

    // Looks at the direct children of the holder only, so a dialog nested deeper is not counted.
    // The caller picks the holder: window() for an offer the glue opens itself, `page` for one a
    // page opens.
    std::vector<DialogConnectGS*> offers(cocos2d::Node* holder) const {
        std::vector<DialogConnectGS*> found;
        for (cocos2d::Node* child : holder->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogConnectGS*>(child)) found.push_back(dialog);
        }
        return found;
    }
    cocos2d::Node* window() const { return cocos2d::Director::getInstance()->getRunningScene(); }

    // Mode 2 is an ordinary game for these tests and 5 an arena one. The room id is what tells one
    // assignment from another, so callers pass a new one whenever they check which was kept.
    static GlsConnectGSInfo assignment(int roomId, int gameMode = 2) {
        GlsConnectGSInfo info;
        info.regionId = 1;
        info.roomId = roomId;
        info.gameId = 1001;
        info.gameMode = Game_Mode(gameMode);
        info.gsAddress = "127.0.0.1";
        return info;
    }

    bool pumpUntilLogged(const std::string& part) {
        return pumpUntil([&] { return logged(part); });
    }
};

// Each entry reads "who code position", where the position is what the glue has stored at that
// moment. Since the glue reacts last, everyone sees the state before the event: the first event 8
// carries 4 but shows -1, and the second carries 3 but still shows 4.
TEST_F(LobbyEvents, NodesSeeAnEventFirstThenTheListenersInIdOrderThenTheGlue) {
    const std::thread::id uiThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool allOnUiThread = true;
    // What the glue's own reaction to event 8 has stored when each one runs.
    auto stored = [this] {
        const auto queues = gls->getQueueState().queues;
        // -1 stands for "no queue stored yet", a value no pushed state uses.
        return queues.empty() ? -1 : queues.front().position;
    };
    auto* nodeListener = cocos2d::EventListenerCustom::create(GLS::EventCuscomName, [&](cocos2d::EventCustom* e) {
        const auto* event = static_cast<GLSEventData*>(e->getUserData());
        order.push_back("node " + std::to_string(event->code) + " " + std::to_string(stored()));
    });
    // Bound to the page in the scene graph, this listener gets the event through the dispatcher,
    // ahead of those added with addListener.
    cocos2d::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(nodeListener, page);
    // Id 0 is already taken before this test adds its own, so "a" must get 1 and "b" 2.
    EXPECT_EQ(seenListener, 0);
    for (const char* name : {"a", "b"}) {
        const int id = gls->addListener([&, name](GLSEventData* event) {
            allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
            order.push_back(std::string(name) + " " + std::to_string(event->code) + " " + std::to_string(stored()));
            return true;
        });
        EXPECT_EQ(id, name[0] == 'a' ? 1 : 2) << "ids count up from the first";
    }

    // The two states are named for the position they carry, not for the order they are sent in:
    // `fourth` goes out first.
    GlsQueueState fourth;
    fourth.queues.push_back(GlsQueueEntry{});
    fourth.queues[0].position = 4;
    GlsQueueState third = fourth;
    third.queues[0].position = 3;
    ASSERT_TRUE(server.pushRecord(kAccount, GlsEvent_QueueState, fourth));
    // Sent between two events that are handed on, so a leaked reserved code would show up in the
    // middle of both lists below.
    for (int code : {18, 19, 20}) ASSERT_TRUE(server.pushRecord(kAccount, code, GlsReply{0, "reserved"}));
    ASSERT_TRUE(server.push(kAccount, GlsEvent_Flag, Json::Value(true)));
    ASSERT_TRUE(server.push(kAccount, GlsEvent_Value, Json::Value(5)));
    ASSERT_TRUE(server.pushRecord(kAccount, GlsEvent_QueueState, third));
    // The second queue state is the last record sent. Once it has arrived, the earlier ones have
    // had their turn, and a missing code means it was dropped, not late.
    ASSERT_TRUE(pumpUntilEvents(GlsEvent_QueueState, 2));

    EXPECT_EQ(order, (std::vector<std::string>{"node 8 -1", "a 8 -1", "b 8 -1", "node 24 4", "a 24 4", "b 24 4",
                                               "node 28 4", "a 28 4", "b 28 4", "node 8 4", "a 8 4", "b 8 4"}));
    // Only now has the glue's own reaction to the last event run and replaced 4 with 3.
    EXPECT_EQ(stored(), 3);
    EXPECT_TRUE(allOnUiThread);
    EXPECT_EQ(seenCodes, (std::vector<int>{8, 24, 28, 8})) << "18 to 20 are never handed on";
    // The lambda refers to locals of this test, so it must be gone before they are.
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(nodeListener);
}

// Changing the listener list from inside a listener must not upset the round that is under way,
// nor may a request sent from there be lost.
TEST_F(LobbyEvents, AListenerMaySendRequestsAndRemoveListenersWhileItRuns) {
    int calledSelf = 0;
    int calledOther = 0;
    std::vector<int> runningGamesResults;
    // Added before the other one, so it has the lower id and its turn comes first.
    const int other = gls->addListener([&](GLSEventData* event) {
        if (event->code == GlsEvent_Flag) ++calledOther;
        return true;
    });
    // The listener needs its own id to remove itself, but the id exists only once addListener has
    // returned. The shared int is filled in afterwards and lives as long as the lambda that holds
    // it.
    auto self = std::make_shared<int>(-1);
    *self = gls->addListener([&, self](GLSEventData* event) {
        if (event->code != GlsEvent_Flag) return false;
        ++calledSelf;
        gls->requestRunningGame([&](GlsRunningGames* games) { runningGamesResults.push_back(games->result); });
        gls->removeListener(*self);
        gls->removeListener(other);
        return true;
    });
    ASSERT_TRUE(server.push(kAccount, GlsEvent_Flag, Json::Value(true)));
    // The callback running with result 0 shows that the request made inside the listener went out
    // and was answered.
    ASSERT_TRUE(pumpUntil([&] { return !runningGamesResults.empty(); }));
    EXPECT_EQ(runningGamesResults, std::vector<int>{0});

    // The listeners look only at the code, not at the value, so one that was still registered
    // would count this second flag too.
    ASSERT_TRUE(server.push(kAccount, GlsEvent_Flag, Json::Value(false)));
    ASSERT_TRUE(pumpUntilEvents(GlsEvent_Flag, 2));
    EXPECT_EQ(calledSelf, 1);
    EXPECT_LE(calledOther, 1) << "removed during the first event: at most that one call";
}

// The glue holds a single callback for the running games. It is taken up only when the request was
// sent, and used up by the first answer.
TEST_F(LobbyEvents, TheRunningGamesCallbackRunsOnceAndOnlyForARequestThatWentOut) {
    std::vector<std::string> calls;
    // With the connection stopped the request fails, so its callback must not wait for some later
    // answer.
    gls->stop();
    gls->requestRunningGame([&](GlsRunningGames*) { calls.push_back("while down"); });
    ASSERT_EQ(startOnWorker(), 0);
    // An answer nobody asked for this time leaves the callback of the failed request unrun.
    ASSERT_TRUE(push(GlsEvent_RunningGames, GlsRunningGames{}));
    EXPECT_TRUE(calls.empty());

    gls->requestRunningGame([&](GlsRunningGames*) { calls.push_back("first"); });
    // No frame is pumped between the two requests, so no answer can be handled in between and the
    // first callback is still waiting when this one takes its place.
    gls->requestRunningGame([&](GlsRunningGames*) { calls.push_back("second"); });
    ASSERT_TRUE(server.waitForRequests("RequestRunningGame", 2, cocos2d::testing::kPatience));
    // Three events: the unasked one pushed above and one answer for each of the two requests.
    // Waiting for the last shows that the second answer does not run the callback again.
    ASSERT_TRUE(pumpUntilEvents(GlsEvent_RunningGames, 3));
    EXPECT_EQ(calls, std::vector<std::string>{"second"}) << "the newer callback replaces the older";
}

TEST_F(LobbyEvents, AnAssignedServerIsKeptAndOfferedUnlessAnOfferOrAGameIsUnderWay) {
    // The game state is 0 for idle, 1 for starting and 2 for running. A tips switch of 1 mutes the
    // sound but not the offer. A null warning means the log is not checked for one.
    struct Case {
        const char* what;
        bool promptOpen;
        int gameState;
        int tipsSwitch;
        bool offered;
        const char* warning;
        bool sound;
    };
    const Case cases[] = {
        {"idle", false, 0, 0, true, nullptr, true},
        {"tips switched off", false, 0, 1, true, nullptr, false},
        {"offer open", true, 0, 0, false, "DialogConnectGS is showing, ignore this request", false},
        {"game starting", false, 1, 0, false, "Game is running, ignore this request", false},
        {"game running", false, 2, 0, false, "Game is running, ignore this request", false},
    };
    // Counts up before each push, so the cases use rooms 41 to 45 and a room left over from the
    // case before cannot pass for the new one.
    int room = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, as the sound and the warning lines are looked for in the whole
        // log.
        log = std::make_unique<webapi_test::LogCapture>();
        ZervaScene::connectPromptOpen = c.promptOpen;
        Global::setGameState(c.gameState);
        UserProfile::getInstance()->setConnectGsTipsSwitch(c.tipsSwitch);
        ASSERT_TRUE(push(GlsEvent_GameServerAssigned, assignment(++room)));
        EXPECT_EQ(gls->getGsInfo().roomId, room) << "kept before any check";
        EXPECT_EQ(offers(window()).size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_TRUE(DialogConnectGS::isShowing());
        }
        EXPECT_EQ(logged("notifi_sound.mp3"), c.sound);
        if (c.warning) {
            size_t lines = 0;
            // The comparison adds 1 for each line that holds the warning and 0 for the others.
            for (const auto& line : log->lines()) lines += line.find(c.warning) != std::string::npos;
            EXPECT_EQ(lines, 2u) << "one from the library's thread side, one from the glue";
        }
        // Answered, the offer is no longer pending; only a dialog that
        // vanishes unanswered (its page went) leaves the flag for the next page.
        for (DialogConnectGS* offer : offers(window())) offer->dismiss();
        if (c.offered) {
            EXPECT_FALSE(DialogConnectGS::isShowing()) << "the flag goes with the dialog";
        }
        // Reset at once: the flag is static, and a value left at true would suppress the offer in
        // the next case.
        ZervaScene::connectPromptOpen = false;
    }
    // These settings are global and would otherwise reach the arena check below and the tests that
    // follow.
    Global::setGameState(0);
    UserProfile::getInstance()->setConnectGsTipsSwitch(0);

    // An arena assignment forgets the arena game it was queued for.
    arenaGameRecord.set_game_id(77);
    // Mode 5 makes this an arena assignment; the loop above used the default of 2.
    ASSERT_TRUE(push(GlsEvent_GameServerAssigned, assignment(++room, 5)));
    EXPECT_FALSE(arenaGameRecord.has_game_id());
}

// The glue recognises the web page, which cannot show the offer, and goes back to the page
// beneath. That page then finds the assignment pending and opens the dialog as its own child.
TEST_F(LobbyEvents, AServerAssignedOverAWebPageIsOfferedByThePageBeneath) {
    cocos2d::Director::getInstance()->pushScene(createPage<WebViewScene>());
    pump.frames(2);
    // If the pushed scene were not on top yet, the glue would take the ordinary path and the test
    // would prove nothing.
    ASSERT_NE(dynamic_cast<WebViewScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene()), nullptr);
    ASSERT_TRUE(push(GlsEvent_GameServerAssigned, assignment(51)));
    EXPECT_TRUE(offers(window()).empty()) << "the glue opens no dialog itself";
    // Nothing in the test pops the web page; the return to `page` comes from the reaction to the
    // assignment.
    ASSERT_TRUE(pumpUntil([&] { return cocos2d::Director::getInstance()->getRunningVirtualScene() == page; }));
    ASSERT_TRUE(pumpUntil([&] { return offers(page).size() == 1u; }));
    EXPECT_EQ(offers(page).front()->getGsInfo().roomId, 51);
    EXPECT_TRUE(DialogConnectGS::isShowing());
}

TEST_F(LobbyEvents, TheOfferHookShowsOnlyAHeldAssignment) {
    ASSERT_TRUE(ZervaScene::hooks().showConnectPrompt);
    // Nothing has been assigned yet, so the hook reports false and adds no dialog.
    EXPECT_FALSE(ZervaScene::hooks().showConnectPrompt(page));
    EXPECT_TRUE(offers(page).empty());
    Global::setGameState(2);  // kept, but not offered now
    ASSERT_TRUE(push(GlsEvent_GameServerAssigned, assignment(61)));
    Global::setGameState(0);
    // The glue opened nothing while the game state was 2, so the dialog found below can only come
    // from this call.
    EXPECT_TRUE(ZervaScene::hooks().showConnectPrompt(page));
    ASSERT_EQ(offers(page).size(), 1u);
    EXPECT_EQ(offers(page).front()->getGsInfo().roomId, 61);
}

TEST_F(LobbyEvents, ARefusedJoinAsksForTheRunningGamesAndAnAcceptedOneDoesNot) {
    // Besides 0, the codes -777 and -888 count as accepted too, so none of the three may trigger a
    // request.
    for (int accepted : {0, -777, -888}) ASSERT_TRUE(push(GlsEvent_JoinQueue, GlsReply{accepted, "ok"}));
    EXPECT_TRUE(server.requests("RequestRunningGame").empty());
    ASSERT_TRUE(push(GlsEvent_JoinQueue, GlsReply{101290002, "too slow"}));
    ASSERT_TRUE(server.waitForRequests("RequestRunningGame", 1, cocos2d::testing::kPatience));
    // The line is written when the running games answer arrives. It joins the refusal's code and
    // text with that answer's result, so the refusal must be remembered until then.
    ASSERT_TRUE(pumpUntil([&] { return logged("queue join refused: 101290002 too slow, running games answer 0"); }));
}

TEST_F(LobbyEvents, ReplyToastsTellHowARequestEnded) {
    // The sender is a closure because the records differ in type: most events carry a reply, the
    // abandon event a pair of numbers. Only a successful leave puts the game state back to 0.
    struct Case {
        int code;
        std::function<void()> send;
        std::string toast;
        int gameStateAfter;
    };
    const Case cases[] = {
        {GlsEvent_LeaveQueue, [&] { server.pushRecord(kAccount, GlsEvent_LeaveQueue, GlsReply{0, ""}); },
         "已退出排队", 0},
        {GlsEvent_LeaveQueue, [&] { server.pushRecord(kAccount, GlsEvent_LeaveQueue, GlsReply{3, "队列繁忙"}); },
         "退出排队失败(3)：队列繁忙", 3},
        {GlsEvent_RoomPasswdChanged,
         [&] { server.pushRecord(kAccount, GlsEvent_RoomPasswdChanged, GlsReply{0, ""}); }, "房间密码已修改", 3},
        {GlsEvent_RoomPasswdChanged,
         [&] { server.pushRecord(kAccount, GlsEvent_RoomPasswdChanged, GlsReply{9, "太短"}); },
         "房间密码修改失败(9)：太短", 3},
        {GlsEvent_AbandonGames, [&] { server.pushRecord(kAccount, GlsEvent_AbandonGames, GlsIntPair{1, 1}); },
         "已结束正在运行的游戏", 3},
        {GlsEvent_AbandonGames, [&] { server.pushRecord(kAccount, GlsEvent_AbandonGames, GlsIntPair{0, 2}); },
         "已结束正在进行的观战", 3},
        {GlsEvent_AbandonGames, [&] { server.pushRecord(kAccount, GlsEvent_AbandonGames, GlsIntPair{0, 0}); },
         "结束游戏失败，请稍后重试", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        // Starting from a state other than 0 makes it visible whether the reaction resets it.
        Global::setGameState(3);
        // Codes repeat between cases. The second LeaveQueue must wait for event 2, since waiting
        // for 1 would succeed at once on the old event.
        const size_t before = eventCount(c.code);
        c.send();
        ASSERT_TRUE(pumpUntilEvents(c.code, before + 1));
        // The whole list is compared, so a second toast fails the case as well; clearScreen()
        // below keeps this one out of the next comparison.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(Global::getGameState(), c.gameStateAfter);
        clearScreen();
    }
}

TEST_F(LobbyEvents, AccountStatusesFillTheFriendStatusMap) {
    // Holds the number of statuses in each dispatched list, not account ids; -1 would mean an
    // event without a list.
    std::vector<int> dispatchedIds;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "update_friend_online_status", [&](cocos2d::EventCustom* e) {
            auto* list = static_cast<GlsAccountStatusList*>(e->getUserData());
            dispatchedIds.push_back(list ? static_cast<int>(list->statuses.size()) : -1);
        });
    auto status = [](int id, GlsAccountGame playing, GlsAccountGame watching, int online) {
        GlsAccountStatus s;
        s.accountId = id;
        s.playing = playing;
        s.watching = watching;
        s.online = online;
        return s;
    };
    const GlsAccountGame none;
    auto game = [](int mode) { return GlsAccountGame{9, "code", "太空竞速", mode}; };
    GlsAccountStatusList list;
    list.result = 0;
    // One account for each text: modes 2, 4 and 5 are worded differently, 14 only watches, and 15
    // does neither and is offline. Account 13 has an online value of 2 to check how it is stored.
    list.statuses = {status(11, game(2), none, 1), status(12, game(4), none, 1), status(13, game(5), none, 2),
                     status(14, none, game(2), 1), status(15, none, none, 0)};
    // A reference to the live map, so the checks after each push read what the glue wrote.
    auto& states = ChatStore::get().onlineStates;
    // Values set beforehand: the relation must survive the update, while the stale text of 15 must
    // be emptied rather than left alone.
    states[11].relation = 4;
    states[15].gameStatus = "stale";
    ASSERT_TRUE(push(GlsEvent_AccountStatus, list));
    EXPECT_EQ(states[11].gameStatus, "正在玩《太空竞速》");
    EXPECT_EQ(states[12].gameStatus, "正在多人游戏《太空竞速》");
    EXPECT_EQ(states[13].gameStatus, "正在对战《太空竞速》");
    EXPECT_EQ(states[14].gameStatus, "正在观战");
    EXPECT_EQ(states[15].gameStatus, "");
    EXPECT_EQ(states[11].relation, 4) << "the relation is not the lobby's";
    // Account 13 was sent with 2 and is stored as 1 like the others.
    for (int id : {11, 12, 13, 14}) EXPECT_EQ(states[id].online, 1) << id;
    EXPECT_EQ(states[15].online, 0);
    EXPECT_EQ(dispatchedIds, std::vector<int>{5});

    list.result = 3;
    // Were this list applied despite its result of 3, account 11 would go from 1 to 0.
    list.statuses = {status(11, none, none, 0)};
    ASSERT_TRUE(push(GlsEvent_AccountStatus, list));
    EXPECT_EQ(states[11].online, 1) << "a failed answer changes nothing";
    EXPECT_EQ(dispatchedIds.size(), 1u);
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// The arena game is named only when the state has a match, no queue entry, no join is under way
// and the request's mode is 5. Each later case breaks one of the last three conditions.
TEST_F(LobbyEvents, AnArenaQueueStateNamesTheArenaGameOutsideTheGamePages) {
    GlsQueueState state;
    state.matches.push_back(GlsMatchEntry{});
    state.request.gameId = 3003;
    state.request.gameName = "Arena";
    state.request.shortGameName = "ar";
    state.request.gameMode = Game_Mode(5);
    struct Case {
        const char* what;
        bool queued;
        bool joining;
        int mode;
        bool named;
    };
    const Case cases[] = {
        {"arena match", false, false, 5, true},
        {"also in a queue", true, false, 5, false},
        {"while joining", false, true, 5, false},
        {"not an arena join", false, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case fills the record, so it is emptied each time; otherwise the later ones
        // would find a game id that is not theirs.
        arenaGameRecord = ptc::game_entity();
        GlsQueueState sent = state;
        if (c.queued) sent.queues.push_back(GlsQueueEntry{});
        sent.request.gameMode = Game_Mode(c.mode);
        gls->setJoining(c.joining);
        ASSERT_TRUE(push(GlsEvent_QueueState, sent));
        EXPECT_EQ(gls->getQueueState().matches.size(), 1u) << "always kept";
        EXPECT_EQ(arenaGameRecord.has_game_id(), c.named);
        if (c.named) {
            EXPECT_EQ(arenaGameRecord.game_id(), 3003);
            EXPECT_EQ(arenaGameRecord.game_name(), "Arena");
            EXPECT_EQ(arenaGameRecord.short_game_name(), "ar");
        }
    }
    gls->setJoining(false);
}

// A resumable game is taken up only when the client neither plays nor watches. The move result is
// told by a toast in its own right: 0 for moved here, 1 for failed, and nothing for -1.
TEST_F(LobbyEvents, RunningGamesResumeAnIdleClientAndReportAMove) {
    GlsRunningGames resumable;
    resumable.result = 0;
    resumable.moved = true;
    resumable.resumable = true;
    resumable.playing = assignment(70);
    // Seconds left to confirm would mean an offer is still pending, and such a game is not
    // resumable.
    resumable.playing.svipConfirmSeconds = resumable.playing.vipConfirmSeconds = resumable.playing.confirmSeconds = 0;
    struct Case {
        const char* what;
        int gameState;
        int observeState;
        int moveResult;
        bool resumed;
        std::vector<std::string> toasts;
    };
    const Case cases[] = {
        {"idle", 0, 0, -1, true, {}},
        {"watching", 0, 2, -1, false, {}},
        {"playing, moved here", 2, 0, 0, false, {"游戏已转移到本设备"}},
        {"starting, move failed", 1, 0, 1, false, {"游戏转移失败"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case logs the resume line, so a shared log would make the later cases look
        // resumed too.
        log = std::make_unique<webapi_test::LogCapture>();
        Global::setGameState(c.gameState);
        Global::setOvserveState(c.observeState);
        GlsRunningGames games = resumable;
        games.moveResult = c.moveResult;
        ASSERT_TRUE(push(GlsEvent_RunningGames, games));
        EXPECT_EQ(logged("resumeRunningGame: game 1001"), c.resumed);
        EXPECT_EQ(toasts(), c.toasts);
        if (c.resumed) {
            // The resume chain ends (its game record is refused here) before
            // the next case: a late failure toast would be counted there.
            EXPECT_TRUE(pumpUntil([] {
                // The chain is over once no waiting dialog is left among the scene's children.
                for (cocos2d::Node* child : cocos2d::Director::getInstance()->getRunningScene()->getChildren()) {
                    if (dynamic_cast<DialogWaiting*>(child)) return false;
                }
                return true;
            }));
            pump.frames(3);
        }
        clearScreen();
    }
}

// The predicates are static and read nothing but the record, so no lobby or fixture is needed.
// Each case is put through all of them, which also shows that no two claim the same state.
TEST(RunningGamesPredicates, EachStateHasItsTestAndABadRecordHasNone) {
    using Test = bool (*)(const GlsRunningGames*);
    struct Case {
        const char* what;
        std::function<void(GlsRunningGames&)> arrange;
        // The predicates that must hold for the record; every other one in `all` must be false.
        std::vector<Test> hold;
    };
    const Test all[] = {GLS::isPlaying,     GLS::isPlayingArena,  GLS::isStopping, GLS::isWatching,
                        GLS::isArenaMatching, GLS::isQueueing, GLS::canResume};
    // Leaves the room id unset on purpose: isPlaying goes by the room, so a moved game satisfies
    // canResume alone.
    auto resumableGame = [](GlsRunningGames& g) {
        g.moved = g.resumable = true;
        g.playing.gameId = 1001;
        g.playing.svipConfirmSeconds = g.playing.vipConfirmSeconds = g.playing.confirmSeconds = 0;
    };
    // Some cases differ by one field only. A stop counts just while nothing is starting, 20
    // seconds left to confirm rule out a resume, and the moved watch sets the game's id but not
    // the watch's own, so isWatching stays false.
    const Case cases[] = {
        {"nothing", [](GlsRunningGames&) {}, {}},
        {"playing", [](GlsRunningGames& g) { g.playing.roomId = 1; }, {GLS::isPlaying}},
        {"playing an arena battle", [](GlsRunningGames& g) { g.playing.roomId = 3, g.playing.gameMode = Game_Mode(5); },
         {GLS::isPlayingArena}},
        {"stopping", [](GlsRunningGames& g) { g.starting = 0, g.stopping = 1; }, {GLS::isStopping}},
        {"starting and stopping", [](GlsRunningGames& g) { g.starting = 1, g.stopping = 1; }, {}},
        {"watching", [](GlsRunningGames& g) { g.watching.id = 4; }, {GLS::isWatching}},
        {"arena match", [](GlsRunningGames& g) { g.queue.matches.resize(1); }, {GLS::isArenaMatching}},
        {"queued", [](GlsRunningGames& g) { g.queue.queues.resize(1); }, {GLS::isQueueing}},
        {"queued in the second list", [](GlsRunningGames& g) { g.queue.otherQueues.resize(1); }, {GLS::isQueueing}},
        {"moved game", resumableGame, {GLS::canResume}},
        {"moved game with a pending offer", [&](GlsRunningGames& g) { resumableGame(g), g.playing.confirmSeconds = 20; },
         {}},
        {"moved but not resumable", [&](GlsRunningGames& g) { resumableGame(g), g.resumable = false; }, {}},
        {"moved watch", [](GlsRunningGames& g) { g.moved = g.resumable = true, g.watching.game.gameId = 1001; },
         {GLS::canResume}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlsRunningGames games;
        games.result = 0;
        c.arrange(games);
        for (Test test : all) {
            // Function pointers compare equal when they point to the same function, so a plain
            // search tells whether this predicate is expected.
            const bool expected = std::find(c.hold.begin(), c.hold.end(), test) != c.hold.end();
            EXPECT_EQ(test(&games), expected);
        }
        // The same record with a failed result, and no record at all, hold nothing.
        games.result = -1;
        // The fields are still those of the case, so only the result of -1 can turn the predicates
        // off.
        for (Test test : all) EXPECT_FALSE(test(&games));
        for (Test test : all) EXPECT_FALSE(test(nullptr));
    }
    // The chains' names are the same tests.
    GlsRunningGames games;
    games.result = 0;
    games.playing.roomId = 1;
    EXPECT_TRUE(hasRunningGame(&games));
    // Room 1 without the arena mode is a running game but not a battle, and nothing marks it as
    // moved.
    EXPECT_FALSE(hasRunningBattleGame(&games));
    EXPECT_FALSE(isRunningGamesResumable(&games));
}

}  // namespace
