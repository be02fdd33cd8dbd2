// The room list as a user meets it against the scripted lobby: what it asks
// for, the order and rows of the rooms, the first focus, the refresh every
// ten seconds and on Y, and the waits that end without an answer.
#include <gtest/gtest.h>

#include "RoomListTestSupport.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "tarnix/lobby/GlsConnect.h"
#include "testing/Patience.h"
#include "battle/RoomItem.h"
#include "battle/RoomLayer.h"
#include "battle/RoomListItem.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/UIImageView.h"
#include "ui/UIListView.h"
#include "ui/UIText.h"

namespace {

using namespace battle_test;
using lobby_test::kGame;
using lobby_test::kOtherRegion;
using lobby_test::kRegion;
using webapi_test::descendantsOf;
using webapi_test::messageOf;

constexpr int kUnlistedRegion = 99;

class RoomList : public RoomListFixture {
protected:
    bool emptyListShown() const { return layer->getEmptyPicture()->isVisible() && layer->getEmptyText()->isVisible(); }
    bool emptyListHidden() const { return !layer->getEmptyPicture()->isVisible() && !layer->getEmptyText()->isVisible(); }
    bool waitingShown() const { return !descendantsOf<DialogWaiting>(layer).empty(); }

    // Seven rooms over seats, region speeds, closing status and games.
    void addSevenRooms() {
        server.addRoom(makeRoom(1, 2, {0, 1}), "");                       // full, fast region
        server.addRoom(makeRoom(2, 4, {0}, kOtherRegion), "");             // 8000 kbps
        Tarnix::GlsRoomRecord closing = makeRoom(3, 4, {0});
        closing.roomStatus = 2;
        server.addRoom(closing, "");
        server.addRoom(makeRoom(4, 4, {0}, kRegion, 1002), "");
        server.addRoom(makeRoom(5, 4, {0}, kRegion, kGame), "");
        server.addRoom(makeRoom(6, 4, {}, kUnlistedRegion), "");
        server.addRoom(makeRoom(7, 1, {0}, kUnlistedRegion), "");         // full, unknown region
    }

    // The lobby's answer to a request it was told to leave unanswered.
    bool answerWith(const std::vector<Tarnix::GlsRoomRecord>& rooms, int result = 0) {
        Tarnix::GlsRoomList list;
        list.result = result;
        list.message = "busy";
        list.rooms = rooms;
        // The clock stands still meanwhile: the cases count the refresh's
        // seconds.
        const size_t before = eventCount(Tarnix::GlsEvent_RoomList);
        return server.pushRecord(lobby_test::kAccount, Tarnix::GlsEvent_RoomList, list) &&
               pump.settleUntil([&] { return eventCount(Tarnix::GlsEvent_RoomList) > before; });
    }
};

TEST_F(RoomList, TheLobbyIsAskedForTheFirstRegionAndOnlyAPositiveGame) {
    struct Case {
        std::vector<int> regionIds;
        int gameId;
        int askedRegion;
        int askedGame;
    };
    const Case cases[] = {
        {{}, -1, 0, 0},
        {{7, 9}, 0, 7, 0},
        {{}, 1002, 0, 1002},
        {{kOtherRegion}, kGame, kOtherRegion, kGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.askedRegion * 10000 + c.askedGame);
        const size_t before = listRequests();
        ASSERT_NE(open(c.regionIds, c.gameId), nullptr);
        ASSERT_TRUE(waitForListRequests(before + 1));
        const lobbytest::RequestLogEntry asked = server.requests(kRoomListOp).back();
        EXPECT_EQ(asked.args["regionId"].asInt(), c.askedRegion);
        EXPECT_EQ(asked.args["gameId"].asInt(), c.askedGame);
        EXPECT_FALSE(asked.args["flag"].asBool());
        close();
    }
}

TEST_F(RoomList, RoomsFillTwoToARowBestFirstAndAShorterAnswerReusesTheRows) {
    addSevenRooms();
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForRows(4));
    // Free seats first; then the faster region, the closing room after the
    // open ones and the larger game first; the unknown region after the
    // measured ones.
    EXPECT_EQ(shownRoomIds(), (std::vector<int>{4, 5, 3, 2, 6, 1, 7}));
    EXPECT_FALSE(item(3, RoomListItem::kTagRight)->isVisible()) << "an odd count hides the last right room";
    EXPECT_TRUE(emptyListHidden());
    RoomItem* first = item(0, RoomListItem::kTagLeft);
    ASSERT_TRUE(pumpUntil([&] { return FocusManager::getFocusedWidget() == first; }));
    ASSERT_TRUE(waitForNoWaiting());

    // The user moves on; the next answer has five rooms.
    const std::vector<RoomListItem*> before = rows();
    // A refreshed list stays where the user scrolled it.
    EXPECT_TRUE(layer->getListView()->isStayPosition());
    RoomItem* moved = item(1, RoomListItem::kTagRight);
    FocusManager::setFocus(moved);
    ASSERT_EQ(FocusManager::getFocusedWidget(), moved);
    server.ignoreRequests(kRoomListOp);
    padStroke(kPadY);
    ASSERT_TRUE(waitForListRequests(2));
    std::vector<Tarnix::GlsRoomRecord> five;
    for (int id : {11, 12, 13, 14, 15}) five.push_back(makeRoom(id, 4, {0}, kRegion, 2000 - id));
    ASSERT_TRUE(answerWith(five));
    ASSERT_TRUE(waitForRows(3));
    EXPECT_EQ(shownRoomIds(), (std::vector<int>{11, 12, 13, 14, 15}));
    const std::vector<RoomListItem*> after = rows();
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "row " << i << " is reused";
    EXPECT_FALSE(item(2, RoomListItem::kTagRight)->isVisible());
    ASSERT_TRUE(waitForNoWaiting());
    pump.frames(3);
    EXPECT_EQ(FocusManager::getFocusedWidget(), moved) << "only the first answer moves the focus";
}

TEST_F(RoomList, AnEmptyOrFailedAnswerShowsTheEmptyListWithoutTheLobbysMessage) {
    server.addRoom(makeRoom(1, 4, {0}), "");
    server.addRoom(makeRoom(2, 4, {0}), "");
    server.addRoom(makeRoom(3, 4, {0}), "");
    server.ignoreRequests(kRoomListOp);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForListRequests(1));
    pump.frames(3);
    EXPECT_TRUE(emptyListHidden()) << "nothing is said before the first answer";
    server.ignoreRequests(kRoomListOp, false);
    ASSERT_TRUE(answerWith({makeRoom(1, 4, {0}), makeRoom(2, 4, {0}), makeRoom(3, 4, {0})}));
    ASSERT_TRUE(waitForRows(2));
    ASSERT_TRUE(waitForNoWaiting());

    for (int result : {7, 0}) {
        SCOPED_TRACE(result);
        if (result != 0) {
            server.failNext(kRoomListOp, result, "busy");
        } else {
            server.ignoreRequests(kRoomListOp);
        }
        const size_t asked = listRequests();
        padStroke(kPadY);
        ASSERT_TRUE(waitForListRequests(asked + 1));
        if (result == 0) {
            ASSERT_TRUE(answerWith({}));
        }
        ASSERT_TRUE(waitForRows(0));
        EXPECT_TRUE(emptyListShown());
        EXPECT_EQ(layer->getEmptyText()->getString(), "暂时没有房间，创建一个邀请好友一起玩吧");
        EXPECT_TRUE(messages().empty());
        EXPECT_TRUE(toasts().empty()) << "the lobby's message is not shown";
        ASSERT_TRUE(waitForNoWaiting());
        server.ignoreRequests(kRoomListOp, false);
    }
}

TEST_F(RoomList, YAsksAtOnceWithTheWaitingDialogOnlyWhenNoAnswerIsAwaited) {
    server.addRoom(makeRoom(1, 4, {0}), "");
    server.ignoreRequests(kRoomListOp);
    ASSERT_NE(open(), nullptr);
    const double asked = pump.now();
    ASSERT_TRUE(waitForListRequests(1));
    EXPECT_TRUE(waitingShown()) << "the first request waits behind the dialog";
    padStroke(kPadY);
    pump.frames(3);
    EXPECT_EQ(listRequests(), 1u) << "Y while an answer is awaited";
    ASSERT_TRUE(answerWith({makeRoom(1, 4, {0})}));
    ASSERT_TRUE(waitForNoWaiting());

    // Ten seconds later the list asks again, without the waiting dialog;
    // Y while that answer is awaited asks nothing more.
    ASSERT_LT(pump.now() - asked, 9.0);
    pump.advance(9.5 - (pump.now() - asked));
    EXPECT_EQ(listRequests(), 1u);
    pump.advance(1);
    ASSERT_TRUE(waitForListRequests(2));
    EXPECT_FALSE(waitingShown());
    padStroke(kPadY);
    pump.frames(3);
    EXPECT_EQ(listRequests(), 2u) << "Y while the refresh's answer is awaited";
    EXPECT_FALSE(waitingShown());
    ASSERT_TRUE(answerWith({makeRoom(1, 4, {0})}));
    ASSERT_TRUE(pump.settleUntil([&] { return !layer->isRequesting(); }));

    padStroke(kPadY);
    ASSERT_TRUE(waitForListRequests(3));
    EXPECT_TRUE(waitingShown()) << "Y when idle asks behind the waiting dialog";
    ASSERT_TRUE(answerWith({makeRoom(1, 4, {0})}));
    ASSERT_TRUE(waitForNoWaiting());
    EXPECT_EQ(shownRoomIds(), (std::vector<int>{1}));
}

// Between its refreshes the list lets the loop rest until the next one is
// due, and the rest ending there sends the refresh.
TEST_F(RoomList, BetweenRefreshesTheListRestsUntilTheNextIsDue) {
    server.addRoom(makeRoom(1, 4, {0}), "");
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForRows(1));
    ASSERT_TRUE(waitForNoWaiting());
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    ASSERT_TRUE(pumpUntil([&] { return scheduler->secondsUntilDue() > 0; })) << "the shown list rests";
    for (size_t refresh = 2; refresh <= 3; ++refresh) {
        const double due = scheduler->secondsUntilDue();
        EXPECT_GT(due, 0.5) << refresh;
        EXPECT_LE(due, RoomLayer::kRefreshSeconds + 0.01);
        pump.advance(due - 0.2);
        EXPECT_EQ(listRequests(), refresh - 1) << "not yet due";
        pump.advance(0.3);
        ASSERT_TRUE(waitForListRequests(refresh));
        ASSERT_TRUE(pumpUntil([&] { return !layer->isRequesting() && scheduler->secondsUntilDue() > 0; }));
    }
}

TEST_F(RoomList, AnAnswerThatNeverComesFreesTheListAfterTenSecondsOrWhenTheLobbyGoes) {
    server.addRoom(makeRoom(1, 4, {0}), "");
    server.ignoreRequests(kRoomListOp);
    ASSERT_NE(open(), nullptr);
    const double asked = pump.now();
    ASSERT_TRUE(waitForListRequests(1));
    ASSERT_TRUE(layer->isRequesting());
    pump.advance(9.5 - (pump.now() - asked));
    EXPECT_TRUE(layer->isRequesting());
    EXPECT_EQ(listRequests(), 1u);
    server.ignoreRequests(kRoomListOp, false);
    pump.advance(1);
    ASSERT_TRUE(waitForNoWaiting()) << "the waiting dialog ends with the wait";
    ASSERT_TRUE(waitForListRequests(2)) << "the refresh asks again";
    ASSERT_TRUE(waitForRows(1));

    // A lobby drop while an answer is awaited ends the wait at once.
    server.ignoreRequests(kRoomListOp);
    padStroke(kPadY);
    ASSERT_TRUE(waitForListRequests(3));
    ASSERT_TRUE(layer->isRequesting());
    ASSERT_TRUE(server.drop(lobby_test::kAccount));
    ASSERT_TRUE(pump.settleUntil([&] { return !layer->isRequesting(); }));
    EXPECT_TRUE(waitForNoWaiting());
}

TEST_F(RoomList, LeavingTheListWhileAnAnswerIsAwaitedEndsTheWaitingTask) {
    server.ignoreRequests(kRoomListOp);
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForListRequests(1));
    ASSERT_TRUE(waitingShown());
    close();
    EXPECT_EQ(DialogWaiting::workingCount(), 0);
}

// A player on another client starts a room game: the lobby makes his room
// as it offers him a server. A room whose maker takes his server stays on
// this client's list; one whose maker lets the ready dialog run out, gives
// the server up or queues again goes from the list at its next refresh, so
// nobody picks a room that no game stands behind.
TEST_F(RoomList, ARoomWhoseMakerNeverTookItsServerGoesFromTheList) {
    std::atomic<int> made{-1};
    server.setRoomWatcher([&made](const Tarnix::GlsRoomRecord& room, const std::string&) { made = room.roomId; });
    struct Deaf : Tarnix::I_GlsNotify {
        void notify(int, void*) override {}
    } heard;
    constexpr int kMaker = 88;
    Tarnix::GlsConnect maker;
    Tarnix::GlsConnect::Description d;
    d.lobbyHost = "127.0.0.1";
    d.lobbyPort = server.port();
    d.tlsCaFile = lobbytest::LobbyTestServer::caFile();
    d.accountId = kMaker;
    d.nickname = "房主";
    d.deviceId = "maker-device";
    d.loginToken = "maker-token";
    ASSERT_EQ(maker.Start(d, &heard, 10000), 0);
    const auto startRoomGame = [&] {
        return maker.JoinQueue({kRegion}, kGame, 0, Tarnix::Game_Mode(4), Tarnix::Game_Payment(1),
                               Tarnix::Input_Device(0), -1, -1, false, "房主的房间", "", -1, "", -1, -1);
    };
    ASSERT_NE(open(), nullptr);
    ASSERT_TRUE(waitForNoWaiting());

    const struct {
        const char* what;
        const char* op;  // the maker's request that does it, none when the lobby does it itself
        std::function<void(int roomId)> act;
        bool stays;
    } cases[] = {
        {"takes his server", "TellResult",
         [&](int roomId) { maker.TellResult(kRegion, roomId, Tarnix::ConnectGS_Started, 0); }, true},
        {"lets the ready dialog run out", nullptr, [&](int) { server.lapseOffers(); }, false},
        {"gives the server up", "TellResult",
         [&](int roomId) { maker.TellResult(kRegion, roomId, Tarnix::ConnectGS_GaveUp, 0); }, false},
        {"queues again", "JoinQueue", [&](int) { startRoomGame(); }, false},
    };
    // The list asks again by Y once its last answer is in, and shows the answer.
    const auto refresh = [&] {
        ASSERT_TRUE(pump.settleUntil([&] { return !layer->isRequesting(); }));
        const size_t answers = eventCount(Tarnix::GlsEvent_RoomList);
        padStroke(kPadY);
        ASSERT_TRUE(pump.settleUntil([&] { return eventCount(Tarnix::GlsEvent_RoomList) > answers; }));
        ASSERT_TRUE(waitForNoWaiting());
    };
    const auto listed = [&](int roomId) {
        const std::vector<int> shown = shownRoomIds();
        return std::find(shown.begin(), shown.end(), roomId) != shown.end();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        made = -1;
        ASSERT_EQ(startRoomGame(), 0);
        ASSERT_TRUE(pump.settleUntil([&] {
            const std::vector<int> queue = server.queueOf(kRegion);
            return std::find(queue.begin(), queue.end(), kMaker) != queue.end();
        }));
        ASSERT_TRUE(server.assignFront(kRegion));
        const int roomId = made;
        ASSERT_GT(roomId, 0) << "no room made";
        refresh();
        ASSERT_TRUE(listed(roomId)) << "the room of an offered server";

        const size_t sent = c.op ? server.requests(c.op).size() : 0;
        c.act(roomId);
        if (c.op) {
            ASSERT_TRUE(server.waitForRequests(c.op, sent + 1, cocos2d::testing::kPatience));
        }
        refresh();
        EXPECT_EQ(listed(roomId), c.stays);
    }
    maker.Stop();
}

}  // namespace
