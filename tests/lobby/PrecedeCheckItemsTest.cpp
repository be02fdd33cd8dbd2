// The items that check a start with the user or the lobby: play time, the
// region's speed, the CPU score report, joining a room or a watch, the
// confirmations, the room password and the controller checks; as a user
// meets them, against the scripted lobby and the test web API.
#include "GameStartTestSupport.h"
#include "testing/Patience.h"

#include "account/BanAppealDialog.h"
#include "account/BanTipDialog.h"
#include "api/RecordModel.h"
#include "core/Utils.h"
#include "base/CCController.h"
#include "detail/GameDetailNoGamePadDialog.h"
#include "gamepad/JoystickManager.h"
#include "purchase/BuyGameDialog.h"
#include "start/GamePrecedeBuyGameItem.h"
#include "start/GamePrecedeCPUScoreTestItem.h"
#include "start/GamePrecedeCheckGameController.h"
#include "start/GamePrecedeJoinGamePasswdItem.h"
#include "start/GamePrecedeJoinGameTipsItem.h"
#include "start/GamePrecedeJoinRoomGameItem.h"
#include "start/GamePrecedeObserveGameTipsItem.h"
#include "start/GamePrecedeRequestObseverItem.h"
#include "start/GamePrecedeServerSpeedItem.h"
#include "start/GamePrecedeWin32CheckGameController.h"
#include "speedtest/RegionManager.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "speedtest/SpeedTest.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/GlsProtocol.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/RoomPasswdInputDialog.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using webapitest::WebApiReply;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
namespace op = Tarnix::gls::op;

// Toasts are compared with these texts whole, so a change in the client's wording has to be
// repeated here. The timeout text is also what a start shows when the only answers that came were
// for another room or another watch.
const std::string kTimeout = "服务器响应超时，请稍后重试";
const std::string kUnreachable = "未连接到排队服务器，请稍后重试";

// Each test builds a chain of one item, hands it its input through the `answer` getter under the
// item's key, and reads the outcome from the log, the toasts and the dialogs left on screen. What
// an item gives out is caught by an optional third callback.
class PrecedeCheckItems : public GameStartFixture {
protected:
    // The region list and the input mode live in objects shared by the whole process, so they
    // would carry over into the next test. Mode 1 is the keyboard mode, which the focus checks and
    // the gamepad warning depend on.
    void TearDown() override {
        RegionManager::getInstance()->setRegions({});
        FocusManager::setInputMode(1);
        GameStartFixture::TearDown();
    }

    // The items that end on the user's answer: the chain up to its dialog.
    template <class Dialog>
    Dialog* runUntilShown(PrecedeList* list) {
        // A function that returns a value cannot use a fatal assertion, so a dialog that never
        // comes is recorded here and returned as null; callers check the pointer before using it.
        // The chain is still running on return: the caller has to answer the dialog and then pump
        // until the end.
        EXPECT_TRUE(runUntil(list, [&] { return !shown<Dialog>().empty(); }));
        const auto found = shown<Dialog>();
        return found.empty() ? nullptr : found.front();
    }
    // The toasts on screen now and waiting behind it.
    bool pumpUntilToast(const std::string& text) {
        // Any toast with exactly this text counts, including one left by an earlier run. A test
        // that expects the same text twice, or runs several cases, clears the screen first.
        return pumpUntil([&] {
            const auto now = toasts();
            return std::find(now.begin(), now.end(), text) != now.end();
        });
    }
    // Whether the chain's item succeeded.
    bool succeeded(const char* key) const {
        // An item's key enters the log only when it succeeded. The log keeps growing from run to
        // run, so it has to be cleared before a second chain, or the first run's key would pass
        // for the second's.
        const auto keys = log.keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
    // Replaces the whole region list with this one region, so that every other id is unknown. With
    // `measured` false the `kbps` argument is not used.
    static void setRegion(int id, int kbps, bool measured = true) {
        ptc::Region region;
        region.set_id(id);
        region.set_name("华东");
        // Whether the speed record was filled in is what counts as measured, not its value:
        // setRegion(2, 0) lets the speed item pass at once, while setRegion(2, 0, false) makes it
        // open the test dialog.
        if (measured) {
            region.mutable_last_speed_test().set_kbps(kbps);
            region.mutable_last_speed_test().set_ping(25);
        }
        RegionManager::getInstance()->setRegions({region});
    }
    // The items read such a list by position. The CPU score item takes region, game and room, as
    // in {2, 1001, 40}; the watch item takes the watch's id and the game, as in {9, 1001}.
    static cocos2d::Value ints(std::initializer_list<int> values) {
        cocos2d::ValueVector list;
        for (int v : values) list.emplace_back(v);
        return cocos2d::Value(list);
    }
};

// ---- Play time ----------------------------------------------------------------

std::string gameJson(int category, int expired) {
    // Only the category and the expiry vary. The one charge point, 501, and the gift flag of 0 are
    // what the purchase dialog is later checked against. The record goes to the item as JSON text,
    // because the chain's input is a plain value.
    ptc::gameinfo_entity game;
    game.set_game_id(1001);
    game.set_category(category);
    game.set_expired(expired);
    game.set_vip_level(1);
    game.set_forbid_gift(0);
    ptc::chargepoint_entity price;
    price.set_chargepoint_id(501);
    game.set_chargepoints({price});
    return ptc::record::print(game);
}

TEST_F(PrecedeCheckItems, PlayTimeIsCheckedOnlyForGamesThatCanExpire) {
    struct Case {
        const char* what;
        int category;
        int expired;
        bool passes;
    };
    // Category and expiry decide together. A value of 1 stops a category 1 game, while 3 does not
    // stop a category 2 game; 0 and -1 both let category 1 through, so neither counts as used up.
    const Case cases[] = {
        {"category 2 never expires", 2, 3, true},
        {"expired exactly 0", 1, 0, true},
        {"not expired", 1, -1, true},
        {"no time left", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        ASSERT_TRUE(runToEnd(makeChain({GamePrecedeBuyGameItem::create()},
                                       answer(precede::kBuyGame, cocos2d::Value(gameJson(c.category, c.expired))))));
        EXPECT_EQ(succeeded(precede::kBuyGame), c.passes);
        // The offer comes up after the chain has ended, so a few frames have to run before the
        // boxes are counted. The loop closes no box itself, and the one case that opens a box
        // stands last, which keeps the count at 0 for the others.
        pump.frames(2);
        EXPECT_EQ(messages().size(), c.passes ? 0u : 1u);
    }
    log.clear();
    // A lone brace does not parse as JSON. The item has to fail on it rather than go on with an
    // empty record, whose expiry of 0 would look like time left.
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeBuyGameItem::create()}, answer(precede::kBuyGame, cocos2d::Value("{")))));
    EXPECT_FALSE(succeeded(precede::kBuyGame)) << "no record to check: no start";
}

TEST_F(PrecedeCheckItems, WithoutPlayTimeTheUserIsOfferedThePurchaseAfterTheChainEnded) {
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeBuyGameItem::create()},
                                   answer(precede::kBuyGame, cocos2d::Value(gameJson(1, 1))))));
    // The waiting dialog goes with the chain, so its absence together with the box shows that the
    // offer outlives the start that raised it.
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1 && waitingDialog() == nullptr; }));
    DialogMessage* offer = messages().front();
    EXPECT_EQ(messageOf(offer), "您的游戏时间已用完，购买后即可加入游戏");
    EXPECT_EQ(buttonTitles(offer), (std::vector<std::string>{"取消", "购买游戏"}));
    // Button 1 is the purchase, by the order of titles just checked. Pressing it closes the box
    // and opens the purchase dialog with the charge points of the record that failed the check.
    pressFocused(offer->getButton(1));
    pump.frames(2);
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(shown<BuyGameDialog>().size(), 1u);
    const BuyGameDialog* asked = shown<BuyGameDialog>()[0];
    ASSERT_EQ(asked->getChargepoints().size(), 1u);
    EXPECT_EQ(asked->getChargepoints()[0].chargepoint_id(), 501);
    EXPECT_NE(asked->getGiftButton(), nullptr) << "gifts are not forbidden";
}

// ---- The region's speed ---------------------------------------------------------

TEST_F(PrecedeCheckItems, AMeasuredRegionPassesAndAnUnmeasuredOneIsMeasuredFirst) {
    // A speed of 0 is still a measurement here. The CPU score item is stricter and sends no report
    // for the same region.
    setRegion(2, 0);
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeServerSpeedItem::create()}, answer(precede::kServerSpeed, cocos2d::Value(2)))));
    EXPECT_TRUE(succeeded(precede::kServerSpeed)) << "measured at 0 kbit/s is measured";
    EXPECT_TRUE(shown<SpeedSingleTestDialog>().empty());

    // The measurement the test dialog runs, scripted; a held one lasts until the user stops it.
    SpeedTest::SpeedTestResult measured{20, 9000};
    // A held measurement blocks until the dialog is stopped, while the test goes on pumping frames
    // and taps the stop; both sides read the flag, hence the atomic. The flag and the scripted
    // result are set before the chain that will read them is built.
    std::atomic<bool> hold{false};
    // The replacement stays in force until it is set back to null. It refers to local variables of
    // this test, so it must not outlive them.
    SpeedTest::setMeasurement([&](SpeedTest& test, const ptc::Region&, int, const std::function<void(float)>&) {
        cocos2d::testing::waitFor([&] { return !hold || test.isStopped(); });
        return hold ? SpeedTest::SpeedTestResult{-1, -1} : measured;
    });
    struct Case {
        const char* what;
        int regionId;
        SpeedTest::SpeedTestResult result;
        bool held;
        const char* press;  // the result's button, or the test's own stop
        bool passes;
    };
    // The result alone does not decide: {20, 9000} passes when the user presses the finishing
    // button and fails when he cancels. {-2, -2} brings up the failure panel, whose only way on
    // ends the start. {-1, -1} is the answer of a measurement that was stopped.
    const Case cases[] = {
        {"completed", 2, {20, 9000}, false, "完成", true},
        {"cancelled", 2, {20, 9000}, false, "取消", false},
        {"failed: the failure panel closes", 2, {-2, -2}, false, "确定", false},
        {"stopped", 2, {-1, -1}, true, "停止测速", false},
        {"a region nobody knows", 8, {15, 4000}, false, "完成", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The region is made unmeasured again for every case, because a region that already has a
        // speed would pass without showing the dialog.
        setRegion(2, 0, false);
        log.clear();
        measured = c.result;
        hold = c.held;
        auto* test = runUntilShown<SpeedSingleTestDialog>(
            makeChain({GamePrecedeServerSpeedItem::create()}, answer(precede::kServerSpeed, cocos2d::Value(c.regionId))));
        ASSERT_NE(test, nullptr);
        // Only region 2 is in the list. Asked for region 8, the item finds nothing and still opens
        // the dialog, with a region whose id is -1, and the start may go on once that test is
        // completed.
        EXPECT_EQ(test->getRegion().id(), c.regionId == 2 ? 2 : -1);
        EXPECT_EQ(test->getFirstButtonTitle(), "取消");
        EXPECT_EQ(test->getSecondButtonTitle(), "完成");
        // The waiting dialog still exists at this point and is merely hidden, since the chain has
        // not ended.
        ASSERT_NE(waitingDialog(), nullptr);
        EXPECT_FALSE(waitingDialog()->isVisible()) << "the test stands alone on screen";
        cocos2d::Node* button = nullptr;
        // The result's buttons appear only once the measurement has returned, so the button is
        // looked for again on each frame, by its title and in the whole scene.
        ASSERT_TRUE(pumpUntil([&] {
            button = findButton(cocos2d::Director::getInstance()->getRunningScene(), c.press);
            return button != nullptr;
        }));
        pump.frames(2);
        tap(button);
        ASSERT_TRUE(pumpUntilEnded());
        EXPECT_EQ(succeeded(precede::kServerSpeed), c.passes);
        // The next case takes the first test dialog it finds, so this one's dialogs must all be
        // gone before the loop goes round.
        ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr && shown<Dialog>().empty(); }));
    }
    // Ends the replacement while the locals it refers to are still alive.
    SpeedTest::setMeasurement(nullptr);
}

// The test stopped while it measures, as a second A on the start's heels
// does (its stop has the focus): the start ends, and says why.
TEST_F(PrecedeCheckItems, AStoppedSpeedTestEndsTheStartWithItsWord) {
    SpeedTest::setMeasurement([&](SpeedTest& test, const ptc::Region&, int, const std::function<void(float)>&) {
        cocos2d::testing::waitFor([&] { return test.isStopped(); });
        return SpeedTest::SpeedTestResult{-1, -1};
    });
    setRegion(2, 0, false);
    // The check below compares the complete list of toasts, so one left from before would make it
    // fail.
    clearScreen();
    auto* test = runUntilShown<SpeedSingleTestDialog>(
        makeChain({GamePrecedeServerSpeedItem::create()}, answer(precede::kServerSpeed, cocos2d::Value(2))));
    ASSERT_NE(test, nullptr);
    ASSERT_EQ(FocusManager::getFocusedWidget(), test->getStopButton()) << "the stop has the keys";
    pump.frames(2);
    tap(test->getStopButton());
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kServerSpeed));
    // Exactly one toast is expected. A missing word and a second one, such as a general failure
    // notice on top, both fail here.
    EXPECT_EQ(toasts(), std::vector<std::string>{Utils::getString("speed_test_stopped_start_tips")})
        << "the start ended with no word";
    ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr && shown<Dialog>().empty(); }));
    SpeedTest::setMeasurement(nullptr);
}

// ---- The CPU score report ---------------------------------------------------------

TEST_F(PrecedeCheckItems, TheCpuScoreIsReportedOnlyForAMeasuredRegionAndTheAdviceComesBack) {
    // Puts a fixed score in place of the real benchmark, so that the reported number can be
    // checked. It applies to every later chain until it is reset.
    GamePrecedeCPUScoreTestItem::setBenchmark([] { return 12000; });
    for (bool measured : {false, true}) {
        // Both turns go without a report, the first for lack of a measurement and the second
        // because the measured speed is 0. The item succeeds all the same: having nothing to
        // report does not stop a start.
        setRegion(2, 0, measured);  // 0 kbit/s: nothing to report with
        log.clear();
        ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCPUScoreTestItem::create()},
                                       answer(precede::kCPUScoreTest, ints({2, 1001, 40})))));
        EXPECT_TRUE(succeeded(precede::kCPUScoreTest));
    }
    log.clear();
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCPUScoreTestItem::create()},
                                   answer(precede::kCPUScoreTest, ints({9, 1001, 40})))));
    EXPECT_TRUE(succeeded(precede::kCPUScoreTest)) << "an unknown region";
    // One check covers all three runs above: unmeasured, measured at 0, and region 9, which is not
    // in the list.
    EXPECT_TRUE(server.requests(op::ReportSpeedAndCPUScore).empty());

    setRegion(2, 9000);
    log.clear();
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCPUScoreTestItem::create()},
                                   answer(precede::kCPUScoreTest, ints({2, 1001, 40})))));
    EXPECT_TRUE(succeeded(precede::kCPUScoreTest));
    // The advice has been stored in the start's record, where later steps can read it. This test
    // sets no answer on the lobby, so these are the values the scripted lobby gives by itself.
    EXPECT_EQ(record()->getCpuScoreAdvice().result, 0);
    EXPECT_EQ(record()->getCpuScoreAdvice().h264.width, 1280);
    const auto reports = server.requests(op::ReportSpeedAndCPUScore);
    ASSERT_EQ(reports.size(), 1u);
    // The score is the fixed benchmark's, the speed is the one given to `setRegion`, and the ping
    // of 25 is the constant that helper fills in.
    EXPECT_EQ(reports[0].args["cpuScore"].asInt(), 12000);
    EXPECT_EQ(reports[0].args["kbps"].asInt(), 9000);
    EXPECT_EQ(reports[0].args["ping"].asInt(), 25);
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
}

// A report that is skipped lets the start go on, but one that was due and did not succeed stops
// it. Each of the three ways to fail has its own toast, and a refusal shows the lobby's own
// message.
TEST_F(PrecedeCheckItems, TheCpuScoreReportFailsOnARefusalASilenceOrNoLobby) {
    GamePrecedeCPUScoreTestItem::setBenchmark([] { return 12000; });
    setRegion(2, 9000);
    Tarnix::GlsScoreReportResult refusal;
    refusal.result = 7;
    refusal.message = "排队服务器维护中";
    struct Case {
        const char* what;
        std::function<void()> script;
        std::string toast;
    };
    // The scripts are not undone between cases. The first two need a connected lobby, so stopping
    // the client has to come last.
    const Case cases[] = {
        {"refused", [&] { server.setScoreReportResult(refusal); }, "排队服务器维护中"},
        {"silent", [&] { server.ignoreRequests(op::ReportSpeedAndCPUScore); }, kTimeout},
        {"no lobby", [&] { gls->stop(); }, kUnreachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearScreen();
        c.script();
        log.clear();
        ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCPUScoreTestItem::create()},
                                       answer(precede::kCPUScoreTest, ints({2, 1001, 40})))));
        EXPECT_FALSE(succeeded(precede::kCPUScoreTest));
        EXPECT_TRUE(pumpUntilToast(c.toast));
    }
    GamePrecedeCPUScoreTestItem::setBenchmark(nullptr);
}

// ---- Rooms and watching ----------------------------------------------------------------

Tarnix::GlsJoinRoomResult joinAnswer(int result, int roomId, const std::string& message = "ok") {
    // The room id tells the item whether the answer is meant for its request: `joinAnswer(0, 13)`
    // is passed over by a start that asked for room 12. A result of 0 means joined; the join id of
    // 5 is merely filled in.
    Tarnix::GlsJoinRoomResult answer;
    answer.result = result;
    answer.message = message;
    answer.room.roomId = roomId;
    answer.room.joinId = 5;
    return answer;
}

TEST_F(PrecedeCheckItems, JoiningARoomReportsTheLobbysAnswerForThatRoom) {
    Tarnix::GlsRoomRecord room;
    room.roomId = 12;
    room.game.gameId = 1001;
    server.addRoom(room, "pw");
    JoinRoomRecord joined;
    // The callback is called for other keys as well, with other data behind the pointer, so the
    // key has to be checked before the cast. The record is copied out to be examined after the
    // chain has ended.
    auto keep = [&](GameSceneParam*, std::string key, void* data) {
        if (key == precede::kJoinRoomGame) joined = *static_cast<JoinRoomRecord*>(data);
    };
    // The item reads these by position: room, position in the room, password. The request checked
    // below shows where the last two end up.
    cocos2d::ValueVector input{cocos2d::Value(12), cocos2d::Value(1), cocos2d::Value("pw")};
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeJoinRoomGameItem::create()},
                                   answer(precede::kJoinRoomGame, cocos2d::Value(input)), keep)));
    EXPECT_TRUE(succeeded(precede::kJoinRoomGame));
    EXPECT_EQ(joined.result, 0);
    EXPECT_EQ(joined.room.roomId, 12);
    // The lobby hands out the join id, so only its lower bound is checked.
    EXPECT_GE(joined.room.joinId, 1);
    lobbytest::RequestLogEntry sent;
    ASSERT_TRUE(server.waitForRequests(op::JoinRoom, 1, 1s, &sent));
    EXPECT_EQ(sent.args["position"].asInt(), 1);
    EXPECT_EQ(sent.args["password"].asString(), "pw");

    // A refusal shows the client's words for it, the lobby's reason after them.
    log.clear();
    input[2] = cocos2d::Value("wrong");
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeJoinRoomGameItem::create()},
                                   answer(precede::kJoinRoomGame, cocos2d::Value(input)))));
    EXPECT_FALSE(succeeded(precede::kJoinRoomGame));
    ASSERT_EQ(messages().size(), 1u);
    // The number in brackets is the lobby's result code, 2 for the wrong password, and the text
    // after the colon is the lobby's reason.
    EXPECT_EQ(messageOf(messages().front()), "加入房间失败（2）：房间密码错误");
    EXPECT_EQ(buttonTitles(messages().front()), std::vector<std::string>{"确定"}) << "only the box's own close";
}

TEST_F(PrecedeCheckItems, AJoinAnswerForAnotherRoomIsIgnoredUntilTheWaitEnds) {
    // With the scripted lobby silent, the answer pushed below is the only one the item can
    // receive.
    server.ignoreRequests(op::JoinRoom);
    cocos2d::ValueVector input{cocos2d::Value(12), cocos2d::Value(1), cocos2d::Value("")};
    makeChain({GamePrecedeJoinRoomGameItem::create()}, answer(precede::kJoinRoomGame, cocos2d::Value(input)))
        ->start(PrecedeList::kWithWaitingDialog);
    // The answer must not be pushed before the item has sent its request and is waiting. That is
    // also why the chain is started directly here instead of being run to its end in one call.
    ASSERT_TRUE(server.waitForRequests(op::JoinRoom, 1, cocos2d::testing::kPatience));
    // This answer reports success, but for room 13 while 12 was asked for. Taking it would start
    // the user into a room he did not choose; the item waits on until its timeout.
    ASSERT_TRUE(push(Tarnix::GlsEvent_JoinRoom, joinAnswer(0, 13)));
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kJoinRoomGame));
    EXPECT_TRUE(pumpUntilToast(kTimeout));
}

TEST_F(PrecedeCheckItems, ABannedAccountSeesTheBanNoticeWithItsAppeal) {
    server.ignoreRequests(op::JoinRoom);
    cocos2d::ValueVector input{cocos2d::Value(12), cocos2d::Value(1), cocos2d::Value("")};
    makeChain({GamePrecedeJoinRoomGameItem::create()}, answer(precede::kJoinRoomGame, cocos2d::Value(input)))
        ->start(PrecedeList::kWithWaitingDialog);
    ASSERT_TRUE(server.waitForRequests(op::JoinRoom, 1, cocos2d::testing::kPatience));
    // The ban comes with room -1, not with the 12 that was asked for, and still ends the wait,
    // unlike the answer for room 13 in the test before. If the room were compared first, a banned
    // user would see only a timeout.
    ASSERT_TRUE(push(Tarnix::GlsEvent_JoinRoom, joinAnswer(100000004, -1, "您的账号已被封禁<br>至明天")));
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kJoinRoomGame));
    ASSERT_EQ(shown<BanTipDialog>().size(), 1u);
    BanTipDialog* ban = shown<BanTipDialog>().front();
    // The lobby's text reaches the notice unchanged, line break mark included.
    EXPECT_EQ(ban->getText(), "您的账号已被封禁<br>至明天");
    ASSERT_EQ(ban->getButtonCount(), 2u);
    EXPECT_TRUE(messages().empty()) << "the notice alone, no message of the lobby's text";
    EXPECT_TRUE(hasText(ban, "账号已被封禁")) << "its title";
    EXPECT_NE(findButton(ban, "确定"), nullptr);
    // The appeal is for the signed-in account, and the notice makes way for it.
    tap(findButton(ban, "申诉"));
    pump.frames(2);
    ASSERT_EQ(shown<BanAppealDialog>().size(), 1u);
    EXPECT_EQ(shown<BanAppealDialog>().front()->getAccountId(), std::to_string(kAccount));
    EXPECT_EQ(shown<BanAppealDialog>().front()->getType(), 3);
    // The notice is gone once the appeal is open, so `ban` must not be used from here on.
    EXPECT_TRUE(shown<BanTipDialog>().empty());
}

TEST_F(PrecedeCheckItems, WatchingReportsTheAnswerForThatWatchAndARefusalIsToasted) {
    Tarnix::GlsObservableGameList::ObservableGame game;
    game.id = 9;
    game.game.gameId = 1001;
    Tarnix::GlsObserveGameResult::ObserveGsInfo where;
    where.id = 9;
    where.gsAddress = "10.0.0.9";
    where.tcpPort = 7090;
    // The lobby now knows watch 9 and where it is served. Any other id, such as the 10 used below,
    // is refused.
    server.addObservableGame(game, where);
    Tarnix::GlsObserveGameResult watched;
    auto keep = [&](GameSceneParam*, std::string key, void* data) {
        // The item passes on the lobby's complete answer, from which the game server's address and
        // port are taken. As with the room, the key is checked before the cast.
        if (key == precede::kRequestObserver) watched = *static_cast<Tarnix::GlsObserveGameResult*>(data);
    };
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeRequestObseverItem::create()},
                                   answer(precede::kRequestObserver, ints({9, 1001})), keep)));
    EXPECT_TRUE(succeeded(precede::kRequestObserver));
    EXPECT_EQ(watched.gsInfo.gsAddress, "10.0.0.9");
    EXPECT_EQ(watched.gsInfo.tcpPort, 7090);

    log.clear();
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeRequestObseverItem::create()},
                                   answer(precede::kRequestObserver, ints({10, 1001})))));
    EXPECT_FALSE(succeeded(precede::kRequestObserver));
    EXPECT_TRUE(pumpUntilToast(lobbytest::kNoSuchGame));

    // An answer for another watch does not end the wait.
    clearScreen();
    log.clear();
    server.ignoreRequests(op::RequestObserveGame);
    makeChain({GamePrecedeRequestObseverItem::create()}, answer(precede::kRequestObserver, ints({9, 1001})))
        ->start(PrecedeList::kWithWaitingDialog);
    // The two chains above sent one request each, so the third is the one this chain is waiting
    // on.
    ASSERT_TRUE(server.waitForRequests(op::RequestObserveGame, 3, cocos2d::testing::kPatience));
    Tarnix::GlsObserveGameResult other;
    other.result = 0;
    // The result is a success, but for watch 11 instead of 9, so the id is the only reason to pass
    // it over.
    other.gsInfo.id = 11;
    ASSERT_TRUE(push(Tarnix::GlsEvent_ObserveGame, other));
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kRequestObserver));
    EXPECT_TRUE(pumpUntilToast(kTimeout));
}

// ---- Confirmations ------------------------------------------------------------------------

TEST_F(PrecedeCheckItems, ConfirmationsGoOnOnlyWithTheUsersYesAndIgnoreTheBackKey) {
    struct Case {
        const char* what;
        // A function rather than an item, because each case runs two chains, one per answer, and
        // each chain needs an item of its own.
        std::function<PrecedeListItem*()> make;
        const char* key;
        cocos2d::Value input;
        std::string message;
        std::vector<std::string> buttons;
        bool goOnFocused;
        bool waitingHidden;
    };
    cocos2d::ValueVector names{cocos2d::Value("一起玩"), cocos2d::Value("太空")};
    // The inputs differ in shape: a list of room name and game name, a single player's name, and
    // nothing at all. The controller case relies on no pad being connected, and it is the only one
    // that leaves the waiting dialog visible behind the box.
    const Case cases[] = {
        {"join a room", [] { return GamePrecedeJoinGameTipsItem::create(); }, precede::kJoinGameTips,
         cocos2d::Value(names), "确定要加入房间“一起玩”一起玩《太空》吗？", {"取消", "确定"}, true, true},
        {"watch a game", [] { return GamePrecedeObserveGameTipsItem::create(); }, precede::kObserveGameTips,
         cocos2d::Value("Ann"), "确定要观看Ann的游戏吗？", {"取消", "观看"}, true, true},
        {"only the direction pad", [] { return GamePrecedeWin32CheckGameController::create(); },
         precede::kWin32CheckGameController, cocos2d::Value(), "街机游戏只能用手柄操作，当前没有连接手柄，仍要开始吗？",
         // Its maker marks no button: the box lights its last one.
         {"取消", "确定"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool yes : {false, true}) {
            log.clear();
            auto* dialog = runUntilShown<DialogMessage>(makeChain({c.make()}, answer(c.key, c.input)));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(messageOf(dialog), c.message);
            EXPECT_EQ(buttonTitles(dialog), c.buttons);
            ASSERT_NE(waitingDialog(), nullptr);
            EXPECT_EQ(waitingDialog()->isVisible(), !c.waitingHidden);
            // The back key could be taken for a "no" or lost altogether. The box has to stay, so
            // that the start ends only through one of its two buttons.
            stroke(KeyCode::KEY_ESCAPE);
            pump.frames(2);
            ASSERT_EQ(messages().size(), 1u) << "the back key does not close it";
            EXPECT_EQ(FocusManager::getFocusedWidget() == static_cast<cocos2d::ui::Widget*>(dialog->getButton(1)), c.goOnFocused);
            // Button 0 refuses and button 1 goes on, in the order of the titles checked above.
            tap(dialog->getButton(yes ? 1 : 0));
            ASSERT_TRUE(pumpUntilEnded());
            EXPECT_EQ(succeeded(c.key), yes);
            EXPECT_TRUE(messages().empty());
            // The next round looks at the waiting dialog again and must not find the one of this
            // chain.
            ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr; }));
        }
    }
}

TEST_F(PrecedeCheckItems, TheRoomPasswordGoesOnOnlyWhenOneWasEntered) {
    std::string password;
    // The item hands out the password as a string, which the next step of a start can join the
    // room with.
    auto keep = [&](GameSceneParam*, std::string key, void* data) {
        if (key == precede::kJoinGamePasswd) password = *static_cast<std::string*>(data);
    };
    // This item needs no input, so the chain gets no getter.
    auto* input = runUntilShown<RoomPasswdInputDialog>(makeChain({GamePrecedeJoinGamePasswdItem::create()}, nullptr, keep));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getConfirmTitle(), "进入房间");
    EXPECT_TRUE(input->getPassword().empty());
    EXPECT_FALSE(waitingDialog()->isVisible());
    input->answer(true, "abc");
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_EQ(password, "abc");

    log.clear();
    input = runUntilShown<RoomPasswdInputDialog>(makeChain({GamePrecedeJoinGamePasswdItem::create()}, nullptr));
    ASSERT_NE(input, nullptr);
    // Cancelling ends the start without a notice, whereas confirming an empty field, further down,
    // brings one up first.
    input->answer(false, "");
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kJoinGamePasswd));

    // Nothing entered: told so, and the start ends as the notice closes.
    log.clear();
    ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr; }));
    input = runUntilShown<RoomPasswdInputDialog>(makeChain({GamePrecedeJoinGamePasswdItem::create()}, nullptr));
    ASSERT_NE(input, nullptr);
    input->answer(true, "");
    ASSERT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(messageOf(messages().front()), "请输入房间密码");
    pump.frames(5);
    EXPECT_FALSE(log.ended()) << "the start waits for the notice";
    // The back key does close this notice, unlike the confirmations: there is no decision left to
    // make, and the start then ends as failed.
    stroke(KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntilEnded());
    EXPECT_FALSE(succeeded(precede::kJoinGamePasswd));
}

// ---- Controllers ------------------------------------------------------------------------------

TEST_F(PrecedeCheckItems, AKeyboardUserWithoutGamepadIsWarnedWithHisLastGamesPicture) {
    // This answer stands for every request of the test, except where `answerOnce` puts another in
    // its place for a single one. It lists two games so that the check can tell the first picture
    // from the second.
    api.handle("User", "get_users_info", [](const webapitest::WebApiRequest&) {
        return WebApiReply::ok(R"("users_info":[{"id":7,"history_games":[{"title_pic":"http://pics/last.png"},
            {"title_pic":"http://pics/older.png"}]}])");
    });
    // Touch and mouse users, and keyboard users with a pad, pass without a request.
    FocusManager::setInputMode(0);
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCheckGameController::create()},
                                   answer(precede::kCheckGameController, cocos2d::Value(kAccount)))));
    EXPECT_TRUE(succeeded(precede::kCheckGameController));
    FocusManager::setInputMode(1);
    // The manager has to be listening before the connect event is raised, or the pad would not be
    // counted.
    JoystickManager::getInstance()->startListening();
    cocos2d::Controller::triggerConnectEvent("pad", 40, "fingerprint-40");
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount(), 1);
    log.clear();
    ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCheckGameController::create()},
                                   answer(precede::kCheckGameController, cocos2d::Value(kAccount)))));
    EXPECT_TRUE(succeeded(precede::kCheckGameController));
    cocos2d::Controller* pad = cocos2d::Controller::getControllerByDeviceId(40);
    // The warning is shown only without a pad, so the pad has to go before the remaining runs.
    cocos2d::Controller::triggerDisconnectEvent(pad->getDeviceName(), 40, pad->getFingerprint());
    // Both passes above must have been decided from the input mode and the pad count alone,
    // without asking the web API.
    for (const std::string& query : api.queries()) EXPECT_EQ(query.find("get_users_info"), std::string::npos);

    for (bool startsAnyway : {true, false}) {
        SCOPED_TRACE(startsAnyway ? "starts anyway" : "closes the tip");
        log.clear();
        auto* tip = runUntilShown<GameDetailNoGamePadDialog>(makeChain(
            {GamePrecedeCheckGameController::create()}, answer(precede::kCheckGameController, cocos2d::Value(kAccount))));
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->getPicture(), "http://pics/last.png");
        ASSERT_NE(waitingDialog(), nullptr);
        EXPECT_TRUE(waitingDialog()->isVisible()) << "the waiting dialog stays behind the tip";
        // Both ways out of the tip have to end the chain; only the first counts as success.
        if (startsAnyway) {
            tip->startAnyway();
        } else {
            stroke(KeyCode::KEY_ESCAPE);
        }
        ASSERT_TRUE(pumpUntilEnded()) << "a closed tip ends the start instead of leaving it waiting";
        EXPECT_EQ(succeeded(precede::kCheckGameController), startsAnyway);
        ASSERT_TRUE(pumpUntil([&] { return waitingDialog() == nullptr; }));
    }
    // The latest request is the one of the run whose tip was closed. It must ask for the same
    // account that the getter supplied.
    const webapitest::WebApiRequest asked = api.requests().back();
    EXPECT_EQ(asked.param("account_ids"), std::to_string(kAccount));
    EXPECT_EQ(asked.param("extra"), "h");

    // A refusal, an answer without users and a broken transfer all leave the item without a
    // picture. It then fails without showing the tip, so the user is not offered to start anyway.
    for (WebApiReply reply : {WebApiReply::failure(3, "busy"), WebApiReply::ok(R"("users_info":[])"),
                              WebApiReply::dropped()}) {
        log.clear();
        api.answerOnce("User", "get_users_info", reply);
        ASSERT_TRUE(runToEnd(makeChain({GamePrecedeCheckGameController::create()},
                                       answer(precede::kCheckGameController, cocos2d::Value(kAccount)))));
        EXPECT_FALSE(succeeded(precede::kCheckGameController));
        EXPECT_TRUE(shown<GameDetailNoGamePadDialog>().empty());
    }
    // The manager was set listening in this test; destroying it keeps its state from reaching
    // later ones.
    JoystickManager::destroyInstance();
}

}  // namespace
