// Picking a room in the room list against the scripted lobby and the test
// web API: a full room, an account still queued or matching, the start
// checks of a locked and of an open room up to the game scene, a wrong
// password and the question a start without any gamepad asks. What the
// lobby was asked is read from its log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RoomListTestSupport.h"
#include "testing/Patience.h"
#include "RunningGamesRecords.h"
#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"
#include "core/Utils.h"
#include "base/CCController.h"
#include "game/GameScene.h"
#include "gamepad/HelperServer.h"
#include "gamepad/JoystickManager.h"
#include "phone/TestPhone.h"
#include "ui/DialogMessage.h"
#include "ui/RoomPasswdInputDialog.h"

namespace {

using namespace battle_test;
using lobby_test::kGame;
using lobby_test::kRegion;
using webapi_test::messageOf;

// Names under which the scripted lobby logs its requests. The log grows during a test, so most
// checks compare a count with one taken before the step.
constexpr char kRunningGamesOp[] = "RequestRunningGame";
constexpr char kLeaveOp[] = "LeaveQueue";
constexpr char kJoinOp[] = "JoinRoom";
constexpr int kPadB = 1005;
constexpr int kPadX = 1007;

// Takes a room from the list through the start's questions. A test usually calls pick, then
// answerQuestionsUntil with its own stop condition, and reads the lobby's log afterwards.
class RoomJoin : public RoomListFixture {
protected:
    void SetUp() override {
        RoomListFixture::SetUp();
        if (HasFatalFailure()) return;
        // Lets a start get its game record; the queue test below replaces this answer to stop the
        // start early.
        api.answer("GameList", "game_info", gameRecord(700));
    }

    // Opens the list with one room and picks it with a touch.
    void pick(const Tarnix::GlsRoomRecord& room, const std::string& password = "") {
        // The room goes to the server before the list opens. It also has to be sorted first there,
        // since the tap goes to the left item of row 0; the check of the front id catches a room
        // that is not.
        server.addRoom(room, password);
        ASSERT_NE(open(), nullptr);
        ASSERT_TRUE(pump.settleUntil([&] { return !shownRoomIds().empty(); }));
        ASSERT_EQ(shownRoomIds().front(), room.roomId);
        // The tap waits until no waiting dialog is left that could lie over the list.
        ASSERT_TRUE(waitForNoWaiting());
        tap(item(0, RoomListItem::kTagLeft));
    }

    // Presses the go-on button of each start question until `done`.
    bool answerQuestionsUntil(const std::function<bool()>& done) {
        // Each pass asks `done` before it presses anything, so a condition that looks for a
        // certain question sees it while it is still open. Boxes that are not showing or have no
        // such button are left alone, which means a password input or a refusal is never answered
        // here.
        const std::string goOn = Utils::getString("common_sure");
        return pumpUntil([&] {
            if (done()) return true;
            for (DialogMessage* box : messages()) {
                if (box->isShowing() && findButton(box, goOn)) press(box, goOn);
            }
            return false;
        });
    }

    // Null as long as another scene is the running one, so the waits below can use it as their
    // condition.
    GameScene* gameScene() const {
        return dynamic_cast<GameScene*>(cocos2d::Director::getInstance()->getRunningVirtualScene());
    }
};

TEST_F(RoomJoin, AFullRoomOnlySaysSo) {
    pick(makeRoom(1, 4, {0, 1, 2, 3}));
    ASSERT_NE(waitForMessage(Utils::getString("room_full_tips")), nullptr);
    // A request sent by mistake gets a few frames to reach the log before the log is checked for
    // being empty.
    pump.frames(5);
    EXPECT_TRUE(server.requests(kRunningGamesOp).empty()) << "no question to the lobby";
    EXPECT_TRUE(server.requests(kJoinOp).empty());
}

// Each case taps the room twice. The first question is cancelled and must send nothing; the second
// is confirmed and must send one leave request with one id, after which the start goes on.
TEST_F(RoomJoin, AQueueOrAMatchIsLeftOnlyOnTheUsersWordAndTheFirstEntryGoes) {
    struct Case {
        const char* name;
        Tarnix::GlsRunningGames games;
        const char* tipsKey;
        int leftId;
    };
    Tarnix::GlsRunningGames queued = lobby_test::nothingRuns();
    queued.queue.queues = {lobby_test::queueEntry("华东", 3, 21), lobby_test::queueEntry("华南", 5, 22)};
    Tarnix::GlsRunningGames queuedElsewhere = lobby_test::nothingRuns();
    queuedElsewhere.queue.otherQueues = {lobby_test::queueEntry("华北", 2, 23)};
    Tarnix::GlsRunningGames matching = lobby_test::nothingRuns();
    matching.queue.matches = {lobby_test::match("擂台一"), lobby_test::match("擂台二")};
    // A match is left by its arena server id, so the two matches get different ids to show which
    // one was chosen.
    matching.queue.matches[0].arenaServerId = 31;
    matching.queue.matches[1].arenaServerId = 32;
    // Holds the queues 21 and 22 as well as the matches 31 and 32. The queue's question and id 21
    // are expected, so a queue goes before a match.
    Tarnix::GlsRunningGames both = queued;
    both.queue.matches = matching.queue.matches;
    const Case cases[] = {
        {"queued", queued, "room_connect_queue_tips_queue", 21},
        {"queued elsewhere", queuedElsewhere, "room_connect_queue_tips_queue", 23},
        {"matching", matching, "room_connect_queue_tips_battle", 31},
        {"both", both, "room_connect_queue_tips_queue", 21},
    };
    // The start that follows ends at its first check: the game record is
    // never delivered.
    api.answer("GameList", "game_info", webapitest::WebApiReply::dropped());
    server.addRoom(makeRoom(1, 4, {0}), "");
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(waitForNoWaiting());
    // The list stays open for all the cases; only what the lobby reports as running changes, and
    // the lobby is asked afresh on each tap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setRunningGames(lobby_test::kAccount, c.games);
        const size_t asked = server.requests(kRunningGamesOp).size();
        const size_t left = server.requests(kLeaveOp).size();
        const std::string tips = Utils::getString(c.tipsKey);

        tap(item(0, RoomListItem::kTagLeft));
        DialogMessage* box = waitForMessage(tips);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(server.requests(kRunningGamesOp).size(), asked + 1);
        press(box, Utils::getString("common_cancel"));
        ASSERT_TRUE(pumpUntil([&] { return messages().empty(); }));
        pump.frames(5);
        EXPECT_EQ(server.requests(kLeaveOp).size(), left) << "cancel leaves nothing";

        tap(item(0, RoomListItem::kTagLeft));
        box = waitForMessage(tips);
        ASSERT_NE(box, nullptr);
        // Taken before the press, so that the request seen later is one the confirmed start has
        // sent.
        const size_t infoAsked = api.requests().size();
        press(box, Utils::getString("room_connect_at_once"));
        ASSERT_TRUE(server.waitForRequests(kLeaveOp, left + 1, cocos2d::testing::kPatience));
        // Exactly one id is sent: for the first case that is 21 alone, although 22 is queued too.
        EXPECT_EQ(server.requests(kLeaveOp).back().args["regionIds"], lobby_test::ids({c.leftId}));
        ASSERT_TRUE(pumpUntil([&] { return api.requests().size() > infoAsked; })) << "the start begins";
        EXPECT_EQ(api.requests().back().action(), "game_info");
        ASSERT_TRUE(waitForNoWaiting());
        // The start that broke off may leave dialogs behind, and the next case has to begin
        // without any.
        clearDialogs();
    }
}

TEST_F(RoomJoin, ALockedRoomAsksThePasswordAndAnOpenOneTheTipsThenTheGameSceneOpens) {
    struct Case {
        bool locked;
        std::vector<int> taken;
        int freeSeat;
        int region;
    };
    // The open room is in the faster region, so it is the first one once
    // both are listed.
    for (const Case& c : {Case{true, {0, 2}, 1, lobby_test::kOtherRegion}, Case{false, {0, 1}, 2, kRegion}}) {
        SCOPED_TRACE(c.locked ? "locked" : "open");
        Tarnix::GlsRoomRecord room = makeRoom(c.locked ? 41 : 42, 4, c.taken, c.region);
        room.hasPassword = c.locked;
        // The lobby keeps its log across both passes, so the join of the second pass is told from
        // the first by this count.
        const size_t joined = server.requests(kJoinOp).size();
        pick(room, c.locked ? "BYXAB" : "");
        const std::string tips = Utils::formatLocalized("room_join_game_tips", room.roomName, room.game.name);
        RoomPasswdInputDialog* input = nullptr;
        bool tipsSeen = false;
        // tipsSeen is only ever set, never cleared, because the box is gone once it has been
        // answered. The wait ends at the password input for the locked room and at a new join
        // request for the open one.
        ASSERT_TRUE(answerQuestionsUntil([&] {
            for (DialogMessage* box : messages()) tipsSeen = tipsSeen || messageOf(box) == tips;
            const auto inputs = shownAnywhere<RoomPasswdInputDialog>();
            input = inputs.empty() ? nullptr : inputs.front();
            return input != nullptr || server.requests(kJoinOp).size() > joined;
        }));
        EXPECT_EQ(tipsSeen, !c.locked) << "the join tips are for open rooms";
        if (c.locked) {
            ASSERT_NE(input, nullptr);
            // While symbols are still wanted, A is a symbol like the others: B, Y, X, A, B spell
            // the password. Only after the fifth does the same button confirm.
            for (int key : {kPadB, kPadY, kPadX, kPadA, kPadB}) padStroke(key);
            ASSERT_EQ(input->getPassword(), "BYXAB");
            padStroke(kPadA);  // the focus went to the confirm button
        } else {
            EXPECT_EQ(input, nullptr);
        }
        // The request may take a while to reach the lobby, and back() is read only once it is in
        // the log.
        ASSERT_TRUE(server.waitForRequests(kJoinOp, joined + 1, cocos2d::testing::kPatience));
        const Json::Value asked = server.requests(kJoinOp).back().args;
        EXPECT_EQ(asked["roomId"].asInt(), room.roomId);
        EXPECT_EQ(asked["position"].asInt(), c.freeSeat) << "the first free seat";
        EXPECT_EQ(asked["password"].asString(), c.locked ? "BYXAB" : "");
        ASSERT_TRUE(pumpUntil([&] { return gameScene() != nullptr; }));
        EXPECT_EQ(gameScene()->getParam().getRoomInfoId(), room.roomId);
        EXPECT_FALSE(logged("BYXAB")) << "the password reaches no log line";
        // The game scene is left and the list closed before the next pass, where pick opens a list
        // of its own.
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(waitForNoWaiting());
        close();
    }
}

// A room a start made has no name of its own: the join tips name it after
// who sits first, as the lobby's room record has him, not "".
TEST_F(RoomJoin, TheTipsOfARoomWithoutANameNameItAfterItsFirstPlayer) {
    // The only player sits in seat 1 and seat 0 is empty, so the expected name comes from the
    // first player present and not from a fixed seat.
    Tarnix::GlsRoomRecord room = makeRoom(43, 2, {1}, kRegion);
    room.roomName.clear();
    pick(room);
    const std::string tips =
        Utils::formatLocalized("room_join_game_tips", "玩家1" + Utils::getString("room_room_name"), room.game.name);
    // Collects each different question once. If the tips are missing, the failure message prints
    // what was asked instead.
    std::vector<std::string> asked;
    ASSERT_TRUE(answerQuestionsUntil([&] {
        for (DialogMessage* box : messages()) {
            if (std::find(asked.begin(), asked.end(), messageOf(box)) == asked.end()) asked.push_back(messageOf(box));
        }
        // An absolute count is enough here, as this test joins only once.
        return server.requests(kJoinOp).size() == 1;
    }));
    EXPECT_NE(std::find(asked.begin(), asked.end(), tips), asked.end()) << "asked: " << ::testing::PrintToString(asked);
    ASSERT_TRUE(pumpUntil([&] { return gameScene() != nullptr; }));
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(waitForNoWaiting());
    close();
}

// A wrong password is refused in the client's words, with the lobby's
// reason after them; the chain ends on it.
TEST_F(RoomJoin, AWrongPasswordIsRefusedInTheClientsWords) {
    Tarnix::GlsRoomRecord room = makeRoom(44, 4, {0});
    room.hasPassword = true;
    const size_t joined = server.requests(kJoinOp).size();
    // The lobby's password has five symbols, as has the wrong one typed below, so the input
    // accepts it and the refusal has to come from the lobby.
    pick(room, "ABXYA");
    RoomPasswdInputDialog* input = nullptr;
    ASSERT_TRUE(answerQuestionsUntil([&] {
        const auto inputs = shownAnywhere<RoomPasswdInputDialog>();
        input = inputs.empty() ? nullptr : inputs.front();
        return input != nullptr;
    }));
    for (int key : {kPadY, kPadY, kPadY, kPadY, kPadY}) padStroke(key);
    ASSERT_EQ(input->getPassword(), "YYYYY");
    padStroke(kPadA);  // the fifth symbol took the focus to the confirm button
    ASSERT_TRUE(server.waitForRequests(kJoinOp, joined + 1, std::chrono::seconds(5)));
    const std::string refused = Utils::formatLocalized("gls_join_room_error", 2, std::string("房间密码错误"));
    DialogMessage* shownRefusal = nullptr;
    // The refusal is looked for by its full text, since other boxes may be open at the same time.
    ASSERT_TRUE(pumpUntil([&] {
        for (DialogMessage* box : messages()) {
            if (messageOf(box) == refused) shownRefusal = box;
        }
        return shownRefusal != nullptr;
    }));
    // Spells the text out once, so that a changed pattern in the string table shows up here
    // instead of passing unnoticed on both sides of the comparison.
    EXPECT_EQ(refused, "加入房间失败（2）：房间密码错误");
    EXPECT_EQ(gameScene(), nullptr);
    shownRefusal->dismiss();
    ASSERT_TRUE(waitForNoWaiting());
}

// The start asks about playing on without a gamepad only when no gamepad is
// there: a paired phone is one.
TEST_F(RoomJoin, OnlyAStartWithoutAnyGamepadAsksWhetherToGoOnWithoutOne) {
    // The fixture has plugged in a gamepad; with it still there, the question would not come up in
    // the first case.
    cocos2d::Controller::triggerDisconnectEvent(lobby_test::kPad, lobby_test::kPadId, lobby_test::kPad);
    pump.frames(1);
    ASSERT_EQ(JoystickManager::getInstance()->getControllerCount(), 0);
    // The bind address is static state, so it is set before the server is acquired and set back at
    // the end of the test.
    HelperServer::setDefaultBindAddress("127.0.0.1");
    HelperServer* phones = HelperServer::getInstance();
    phones->acquire();
    ASSERT_TRUE(phones->isRunning());
    // Lives outside the loop, so the phone stays paired until the second case has closed its list.
    std::unique_ptr<phonetest::TestPhone> phone;
    const std::string noPadQuestion = Utils::getString("game_select_operator_mode_only_dpad");
    const struct {
        const char* what;
        bool phonePaired;
        bool asked;
    } cases[] = {{"nothing to play with", false, true}, {"a paired phone", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.phonePaired) {
            phone = std::make_unique<phonetest::TestPhone>(phones->boundPort());
            ASSERT_TRUE(phone->connected());
            // The login waits for the server's greeting. Only when the phone is counted as a
            // controller does the start begin, or the question could still appear.
            ASSERT_TRUE(pumpUntil([&] { return !phone->greeting().isNull(); }));
            ASSERT_TRUE(phone->login(HelperServer::getPairing()->currentCode()));
            ASSERT_TRUE(pumpUntil([] { return JoystickManager::getInstance()->getControllerCount() == 1; }));
        }
        pick(makeRoom(45, 4, {0}));
        bool asked = false;
        ASSERT_TRUE(answerQuestionsUntil([&] {
            // Remembers the question once it was seen, because the helper answers it right
            // afterwards.
            for (DialogMessage* box : messages()) asked = asked || messageOf(box) == noPadQuestion;
            return gameScene() != nullptr;
        }));
        EXPECT_EQ(asked, c.asked);
        cocos2d::Director::getInstance()->popScene();
        ASSERT_TRUE(waitForNoWaiting());
        close();
    }
    // The phone goes first and its controller has to disappear while the server is still held;
    // only then is the acquire matched by its release.
    phone.reset();
    ASSERT_TRUE(pumpUntil([] { return JoystickManager::getInstance()->getControllerCount() == 0; }));
    phones->release();
    HelperServer::setDefaultBindAddress("");
}

}  // namespace
