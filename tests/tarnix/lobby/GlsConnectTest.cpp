// The lobby connection against the scripted lobby server on 127.0.0.1.

#include "LobbyTestSupport.h"

#include "http/TestCertificates.h"
#include "tarnix/lobby/GlsProtocol.h"
#include "tarnix/transport/Frame.h"
#include "tarnix/transport/Json.h"
#include "tls/TlsStream.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>

using namespace lobbytest;
using namespace std::chrono_literals;
using Tarnix::GlsConnect;

namespace {

using Clock = std::chrono::steady_clock;

// A started server with two regions and one game, and helpers to sign in.
class LobbyFixture : public ::testing::Test {
protected:
    // Takes the options at construction because a derived fixture has to settle them before SetUp
    // starts the server. gtest builds a new fixture for each test, so queues, rooms and the
    // request log start afresh every time.
    explicit LobbyFixture(LobbyTestServer::Options options = {}) : server(options) {}

    // Regions and the game are registered before the start, so the first client to connect already
    // finds them. A failed assertion here makes gtest skip the test body.
    void SetUp() override {
        server.addRegion(region(1, "East"));
        server.addRegion(region(2, "West"));
        server.addGame(1001, "Space Racer", "racer");
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
    }

    struct Player {
        RecordingNotify notify;  // outlives the connection that calls it
        GlsConnect connect;
    };

    // The player lives on the heap because Start is given the address of its notify; moving the
    // unique_ptr into a vector leaves that address unchanged. A failed sign-in is recorded but the
    // player is still returned, so the caller goes on with a connection that is not up.
    std::unique_ptr<Player> signIn(int accountId) {
        auto p = std::make_unique<Player>();
        EXPECT_EQ(p->connect.Start(describe(server.port(), accountId), &p->notify, kStartBudgetMs), 0);
        return p;
    }

    // Fixes every argument that queueing tests do not vary. A return of 0 only means the request
    // was sent: the server's verdict comes later as a JoinQueue event, and may still be a refusal.
    static int join(GlsConnect& c, std::vector<int> regions, int gameId = 1001) {
        return c.JoinQueue(std::move(regions), gameId, 0, Tarnix::Game_Mode(2), Tarnix::Game_Payment(1),
                           Tarnix::Input_Device(0), -1, -1, false, "", "", -1, "", -1, -1);
    }

    // Positions the account saw in region 1, in order, without repeats.
    static std::vector<int> positionsSeen(RecordingNotify& n) {
        // Only neighbouring repeats are folded: 2, 2, 1, 0 becomes 2, 1, 0, while 1, 2, 1 stays as
        // it is, so a position that climbs back remains visible. A state with no queues, as sent
        // after an assignment, adds nothing.
        std::vector<int> seen;
        for (const auto& e : n.events(Tarnix::GlsEvent_QueueState)) {
            const auto state = Tarnix::record::fromJson<Tarnix::GlsQueueState>(e.data);
            for (const auto& q : state.queues)
                if (q.regionId == 1 && (seen.empty() || seen.back() != q.position)) seen.push_back(q.position);
        }
        return seen;
    }

    // Players are locals of the test bodies, so their connections are gone before this member is
    // destroyed with the fixture.
    LobbyTestServer server;
};

// A lobby that assigns queued players by itself, so its tests need no assignFront. Port 4242 only
// has to come back in the assignment; nothing here connects to it.
class AutoAssignFixture : public LobbyFixture {
protected:
    AutoAssignFixture() : LobbyFixture(options()) {}
    // Static because it runs while the base class is being constructed, before any member of this
    // class could be used.
    static LobbyTestServer::Options options() {
        LobbyTestServer::Options o;
        o.autoAssignMs = 20;
        o.gsTcpPort = 4242;
        return o;
    }
};

}  // namespace

// Three accounts queue for region 1 and are assigned one after the other. The last of them has to
// see its place fall step by step and then leave the queue.
TEST_F(LobbyFixture, QueuedPositionFallsUntilTheServerIsAssigned) {
    auto a = signIn(11);
    auto b = signIn(12);
    auto c = signIn(13);
    // Each join is confirmed before the next is sent. The accounts use separate connections, so
    // without the waits their order of arrival, and with it the position expected for the third,
    // would be open.
    for (auto* p : {a.get(), b.get(), c.get()}) {
        ASSERT_EQ(join(p->connect, {1}), 0);
        ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_JoinQueue));
        ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_QueueState));
    }
    Event joined;
    ASSERT_TRUE(c->notify.waitFor(Tarnix::GlsEvent_QueueState, 1, &joined));
    const auto first = Tarnix::record::fromJson<Tarnix::GlsQueueState>(joined.data);
    ASSERT_EQ(first.queues.size(), 1u);
    // Positions count from 0, so the third of three has position 2 while the total is 3.
    EXPECT_EQ(first.queues[0].position, 2);
    EXPECT_EQ(first.queues[0].total, 3) << "the whole queue";
    EXPECT_EQ(first.queues[0].name, "East");
    EXPECT_EQ(first.request.gameName, "Space Racer");
    EXPECT_EQ(first.request.shortGameName, "racer");
    EXPECT_EQ(first.request.regionIds, std::vector<int>{1});

    // Each call serves the head of the queue: first account 11, then 12, then 13. The third
    // account therefore gets the third room of this fresh server, which is the roomId 3 checked
    // below.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(server.assignFront(1));
    Event assigned;
    ASSERT_TRUE(c->notify.waitFor(Tarnix::GlsEvent_GameServerAssigned, 1, &assigned));
    // Read only after the assignment has arrived, since the states with positions 1 and 0 come
    // before it.
    EXPECT_EQ(positionsSeen(c->notify), (std::vector<int>{2, 1, 0}));
    const auto info = Tarnix::record::fromJson<Tarnix::GlsConnectGSInfo>(assigned.data);
    EXPECT_EQ(info.regionId, 1);
    EXPECT_EQ(info.roomId, 3);
    EXPECT_EQ(info.gameId, 1001);
    EXPECT_EQ(info.gameMode, 2);
    EXPECT_EQ(info.gsAddress, "127.0.0.1");
    // The account is out of the queue once assigned.
    ASSERT_TRUE(c->notify.waitUntil(Tarnix::GlsEvent_QueueState, [](const Json::Value& d) {
        return Tarnix::record::fromJson<Tarnix::GlsQueueState>(d).queues.empty();
    }));
    EXPECT_TRUE(server.queueOf(1).empty());
    // Events come from the connection's thread, never from the caller's.
    for (const auto& e : c->notify.events()) EXPECT_NE(e.thread, std::this_thread::get_id());
}

// A room made by a start is its maker's game: once he has left it, the list
// no longer shows it and a join is refused, though another player still
// sits in it.
TEST_F(LobbyFixture, ARoomIsJoinedOnlyWithItsMakerInIt) {
    auto maker = signIn(21);
    auto guest = signIn(22);
    auto late = signIn(23);
    ASSERT_EQ(maker->connect.JoinQueue({1}, 1001, 0, Tarnix::Game_Mode(4), Tarnix::Game_Payment(1),
                                       Tarnix::Input_Device(0), -1, -1, false, "room", "", -1, "", -1, -1),
              0);
    // The queue state shows that the maker is in line, so assignFront has somebody to serve.
    ASSERT_TRUE(maker->notify.waitFor(Tarnix::GlsEvent_QueueState));
    ASSERT_TRUE(server.assignFront(1));
    Event assigned;
    ASSERT_TRUE(maker->notify.waitFor(Tarnix::GlsEvent_GameServerAssigned, 1, &assigned));
    const int roomId = Tarnix::record::fromJson<Tarnix::GlsConnectGSInfo>(assigned.data).roomId;
    ASSERT_EQ(maker->connect.TellResult(1, roomId, Tarnix::ConnectGS_Started, 0), 0);
    // The report travels on the maker's connection and the list request on the guest's, so nothing
    // orders the two. Waiting for the report at the server makes sure the room counts as started
    // before the guest asks.
    ASSERT_TRUE(server.waitForRequests("TellResult", 1, kPatience));

    // nth is the number of JoinRoom events the player already has. Waiting for event nth + 1 keeps
    // an older reply from being read as the new one. The same number picks the seat, so a first
    // call asks for position 1.
    const auto joinedBy = [&](Player& p, size_t nth) {
        EXPECT_EQ(p.connect.JoinRoom(roomId, static_cast<int>(nth + 1), ""), 0);
        Event e;
        EXPECT_TRUE(p.notify.waitFor(Tarnix::GlsEvent_JoinRoom, nth + 1, &e));
        return Tarnix::record::fromJson<Tarnix::GlsJoinRoomResult>(e.data);
    };
    // Asks for a fresh list each time and returns whether the room is in it. As above, nth counts
    // the replies of this kind the player has already had.
    const auto listedFor = [&](Player& p, size_t nth) {
        EXPECT_EQ(p.connect.RequestRoomList(1, 1001, false), 0);
        Event e;
        EXPECT_TRUE(p.notify.waitFor(Tarnix::GlsEvent_RoomList, nth + 1, &e));
        for (const auto& room : Tarnix::record::fromJson<Tarnix::GlsRoomList>(e.data).rooms) {
            if (room.roomId == roomId) return true;
        }
        return false;
    };
    EXPECT_TRUE(listedFor(*guest, 0));
    EXPECT_EQ(joinedBy(*guest, 0).result, 0);

    // Account 21 is the maker. The guest has joined and does not leave, so the room is not empty
    // when the late player asks for it.
    server.endGame(21, false);
    EXPECT_FALSE(listedFor(*late, 0)) << "a room without its maker";
    const auto refused = joinedBy(*late, 0);
    EXPECT_NE(refused.result, 0);
    EXPECT_EQ(refused.message, kRoomHostAway);
}

// Ten accounts join at the same moment, and the rooms they get have to follow the order in which
// the server received them, whatever order the threads ran in.
TEST_F(AutoAssignFixture, TenClientsQueueAtOnceAndAreServedInOrder) {
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 10; ++i) players.push_back(signIn(100 + i));
    // With every sign-in finished first, the joins compete only with each other.
    ASSERT_TRUE(server.waitForSignedIn(10, kPatience));
    // Join from ten threads at once; the server's order is the order of arrival.
    std::vector<std::thread> joiners;
    // The captured reference names the vector's element, not a copy local to the loop, so it
    // outlives the iteration. The vector must not grow until the threads are joined.
    for (auto& p : players) joiners.emplace_back([&p] { EXPECT_EQ(join(p->connect, {1}), 0); });
    for (auto& t : joiners) t.join();
    std::vector<int> arrival;
    ASSERT_TRUE(server.waitForRequests("JoinQueue", 10, kPatience));
    // The order in which threads start says nothing about arrival, so the expected order is taken
    // from the server's own log.
    for (const auto& e : server.requests("JoinQueue")) arrival.push_back(e.accountId);

    std::map<int, int> roomOf;
    for (auto& p : players) {
        Event e;
        ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_GameServerAssigned, 1, &e));
        const auto info = Tarnix::record::fromJson<Tarnix::GlsConnectGSInfo>(e.data);
        EXPECT_EQ(info.tcpPort, 4242);
        // The key is the account id worked out from the element's place: players[3] signed in as
        // 103. An assignment for another region is filed under -1, and the account then reads as
        // room 0 in the comparison below.
        roomOf[info.regionId == 1 ? static_cast<int>(&p - &players[0]) + 100 : -1] = info.roomId;
    }
    // Assignment ids count up in the order the joins arrived.
    for (std::size_t i = 1; i < arrival.size(); ++i) EXPECT_LT(roomOf[arrival[i - 1]], roomOf[arrival[i]]);
    // Each client's own positions only ever fall.
    for (auto& p : players) {
        // Repeats are already folded, so each entry has to be strictly below the one before it. A
        // player who saw one position or none passes, which can happen when assignments follow
        // quickly.
        const auto seen = positionsSeen(p->notify);
        for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
    }
}

// Runs one join per scripted code and then looks for the account in the region's queue. The codes
// 0, -777 and -888 leave it queued, while 5 and 100000005 do not, and the code and text reach the
// client unchanged in each case.
TEST_F(LobbyFixture, JoinResultsAcceptOnlyZeroAndTheTwoSpecialCodes) {
    struct Case {
        int code;
        bool queued;
    } cases[] = {{0, true}, {-777, true}, {-888, true}, {5, false}, {100000005, false}};
    int account = 200;
    for (const Case& c : cases) {
        // Scripted before the join, so that the answer is ready when the request arrives. Each
        // round adds one result and sends one join, which leaves none over for the join to region
        // 77 at the end.
        server.queueJoinResult(c.code, "scripted");
        // A new account for each code, 201 to 205, so an entry left by an earlier round cannot
        // satisfy the search.
        auto p = signIn(++account);
        ASSERT_EQ(join(p->connect, {2}), 0);
        Event e;
        ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_JoinQueue, 1, &e)) << c.code;
        const auto reply = Tarnix::record::fromJson<Tarnix::GlsReply>(e.data);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.message, "scripted");
        // Read only after the reply has come, when the server has dealt with the join.
        const auto queue = server.queueOf(2);
        EXPECT_EQ(std::find(queue.begin(), queue.end(), account) != queue.end(), c.queued) << c.code;
    }
    // An unknown region is refused by the server itself.
    auto p = signIn(299);
    ASSERT_EQ(join(p->connect, {77}), 0);
    Event e;
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_JoinQueue, 1, &e));
    EXPECT_NE(Tarnix::record::fromJson<Tarnix::GlsReply>(e.data).code, 0);
}

// Makes each call in the table once and compares the arguments the server logged with the expected
// JSON. A new request needs a row here with the field names used on the wire.
TEST_F(LobbyFixture, EveryRequestReachesTheServerWithItsFields) {
    auto p = signIn(7);
    GlsConnect& c = p->connect;
    struct Case {
        const char* op;
        std::function<int()> call;
        const char* args;
    };
    // Neighbouring arguments of one type mostly get different values, such as 31 and 32 or 66 and
    // 77, so that two fields swapped on the way show up as a mismatch.
    const Case cases[] = {
        {"JoinQueue",
         [&] {
             return c.JoinQueue({1, 2}, 1001, 9, Tarnix::Game_Mode(5), Tarnix::Game_Payment(4),
                                Tarnix::Input_Device(1), 31, 32, true, "t1", "t2", 55, "t3", 66, 77);
         },
         R"({"serverIds":[1,2],"gameId":1001,"singlePackId":9,"gameMode":5,"gamePayment":4,"inputDevice":1,
             "saveId":31,"serialId":32,"extraFlag":true,"text1":"t1","text2":"t2","fightGameId":55,
             "text3":"t3","number":66,"modId":77})"},
        {"LeaveQueue", [&] { return c.LeaveQueue({2, 1}); }, R"({"regionIds":[2,1]})"},
        {"TellResult", [&] { return c.TellResult(1, 44, Tarnix::ConnectGS_Failed, 100086); },
         R"({"regionId":1,"roomId":44,"result":2,"code":100086})"},
        {"RequestRunningGame", [&] { return c.RequestRunningGame(); }, "{}"},
        {"NotifyRunningGame", [&] { return c.NotifyRunningGame(); }, "{}"},
        {"AbandonGames", [&] { return c.AbandonGames(true, false); },
         R"({"abandonGames":true,"abandonWatches":false})"},
        {"QueryAccountStatus", [&] { return c.QueryAccountStatus({7, 8, 9}); }, R"({"accountIds":[7,8,9]})"},
        {"QueryRoomInfo", [&] { return c.QueryRoomInfo(12); }, R"({"roomId":12})"},
        {"RequestRoomList", [&] { return c.RequestRoomList(2, 1001, true); },
         R"({"regionId":2,"gameId":1001,"flag":true})"},
        {"JoinRoom", [&] { return c.JoinRoom(12, 3, "pässwörd \"q\""); },
         R"({"roomId":12,"position":3,"password":"pässwörd \"q\""})"},
        {"ChangeRoomName", [&] { return c.ChangeRoomName(12, "Room 12"); }, R"({"roomId":12,"name":"Room 12"})"},
        {"ChangeRoomPasswd", [&] { return c.ChangeRoomPasswd(12, ""); }, R"({"roomId":12,"password":""})"},
        {"Chat", [&] { return c.Chat(12, false, "gg\nwp"); }, R"({"roomId":12,"flag":false,"text":"gg\nwp"})"},
        {"QueryObservableGameList", [&] { return c.QueryObservableGameList(1, 1001, -1); },
         R"({"regionId":1,"gameId":1001,"value":-1})"},
        {"RequestObserveGame", [&] { return c.RequestObserveGame(5, 1001); }, R"({"watchId":5,"gameId":1001})"},
        {"EnterArenaHall", [&] { return c.EnterArenaHall(1001, -1); }, R"({"gameId":1001,"roomType":-1})"},
        {"QuitArenaHall", [&] { return c.QuitArenaHall(1001, 3); }, R"({"gameId":1001,"roomType":3})"},
        {"ReportSpeedAndCPUScore", [&] { return c.ReportSpeedAndCPUScore(23, 8000, 950, 1920, 1080, 1001, 44); },
         R"({"ping":23,"kbps":8000,"cpuScore":950,"screenWidth":1920,"screenHeight":1080,"gameId":1001,"roomId":44})"},
        {"RequestAllRegionStatus", [&] { return c.RequestAllRegionStatus(); }, "{}"},
        {"RequestRegionDetail", [&] { return c.RequestRegionDetail(2); }, R"({"regionId":2})"},
    };
    for (const Case& k : cases) {
        ASSERT_EQ(k.call(), 0) << k.op;
        RequestLogEntry got;
        // Each op appears once in the table, so the first logged request of that name is the one
        // just made.
        ASSERT_TRUE(server.waitForRequests(k.op, 1, kPatience, &got)) << k.op;
        Json::Value expected;
        // Both sides are compared as parsed values, so key order and spacing in the table do not
        // matter. The order inside an array does: LeaveQueue({2, 1}) has to arrive as [2,1].
        ASSERT_TRUE(Tarnix::transport::parseJson(k.args, expected)) << k.op;
        EXPECT_EQ(got.args, expected) << k.op << ": " << Tarnix::transport::writeJson(got.args);
        EXPECT_EQ(got.accountId, 7) << k.op;
    }
    // The sign-in carried the description (the addresses stay out of it
    // except the lobby's own, for relays).
    RequestLogEntry hello;
    ASSERT_TRUE(server.waitForRequests("Hello", 1, kPatience, &hello));
    EXPECT_EQ(hello.args["accountId"].asInt(), 7);
    EXPECT_EQ(hello.args["nickname"].asString(), "player7");
    EXPECT_EQ(hello.args["deviceId"].asString(), "device-7");
    EXPECT_EQ(hello.args["deviceId2"].asString(), "second-7");
    EXPECT_EQ(hello.args["loginToken"].asString(), "token-7");
    EXPECT_EQ(hello.args["versionCode"].asInt(), 321);
    EXPECT_EQ(hello.args["channelKind"].asInt(), 2);
}

// One long script with two accounts, whose steps build on each other. The room list counts the
// players who joined, the running-game answer names the game being watched, and the region detail
// shows the one join made shortly before. Moving a step changes what later ones see.
TEST_F(LobbyFixture, ServerAnswersEachKindOfRequest) {
    Tarnix::GlsRoomRecord room;
    room.roomId = 12;
    room.game.gameId = 1001;
    room.game.maxPlayer = 4;
    room.regionId = 1;
    room.roomName = "Friday";
    server.addRoom(room, "secret");
    Tarnix::GlsObservableGameList::ObservableGame watchable;
    watchable.id = 5;
    watchable.game.gameId = 1001;
    watchable.regionId = 1;
    watchable.playSeconds = 900;
    Tarnix::GlsObserveGameResult::ObserveGsInfo where;
    where.id = 5;
    where.gsAddress = "127.0.0.1";
    where.tcpPort = 5000;
    server.addObservableGame(watchable, where);
    Tarnix::GlsAccountStatus busy;
    busy.accountId = 99;
    busy.playing.id = 3;
    busy.playing.name = "Space Racer";
    busy.online = 1;
    server.setAccountStatus(busy);

    auto a = signIn(21);
    auto b = signIn(22);
    using namespace Tarnix;
    // Reads the verdict straight from the JSON, for checks that need nothing else from the reply.
    auto result = [](const Event& e) { return e.data["result"].asInt(); };
    Event e;

    // A wrong password gives result 2 and a taken seat 3, while 0 lets the player in. Refusals are
    // events too, so the successful second try is awaited as event number 2.
    ASSERT_EQ(a->connect.JoinRoom(12, 0, "wrong"), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_JoinRoom, 1, &e));
    EXPECT_EQ(result(e), 2);
    ASSERT_EQ(a->connect.JoinRoom(12, 0, "secret"), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_JoinRoom, 2, &e));
    EXPECT_EQ(result(e), 0);
    EXPECT_GE(record::fromJson<GlsJoinRoomResult>(e.data).room.joinId, 1);
    // Account 21 already sits at position 0, so the right password is not enough here; position 1
    // is free and the next try succeeds.
    ASSERT_EQ(b->connect.JoinRoom(12, 0, "secret"), 0);
    ASSERT_TRUE(b->notify.waitFor(GlsEvent_JoinRoom, 1, &e));
    EXPECT_EQ(result(e), 3) << "the seat is taken";
    ASSERT_EQ(b->connect.JoinRoom(12, 1, "secret"), 0);
    ASSERT_TRUE(b->notify.waitFor(GlsEvent_JoinRoom, 2, &e));
    EXPECT_EQ(result(e), 0);

    ASSERT_EQ(b->connect.Chat(12, false, "hello room"), 0);
    // The sender gets his own line back as well, so both players are checked for it.
    for (auto* p : {a.get(), b.get()}) {
        ASSERT_TRUE(p->notify.waitFor(GlsEvent_RoomChat, 1, &e));
        const auto chat = record::fromJson<GlsRoomChat>(e.data);
        EXPECT_EQ(chat.accountId, 22);
        EXPECT_EQ(chat.text, "hello room");
    }

    // Asked with game id 0, the server still lists the room, although the room belongs to game
    // 1001.
    ASSERT_EQ(a->connect.RequestRoomList(1, 0, false), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_RoomList, 1, &e));
    const auto rooms = record::fromJson<GlsRoomList>(e.data);
    ASSERT_EQ(rooms.rooms.size(), 1u);
    EXPECT_TRUE(rooms.rooms[0].hasPassword);
    EXPECT_EQ(rooms.rooms[0].players.size(), 2u);

    // An empty password takes the lock off: hasPassword was true in the list above and has to be
    // false in the room info that follows.
    ASSERT_EQ(a->connect.ChangeRoomPasswd(12, ""), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_RoomPasswdChanged, 1, &e));
    EXPECT_EQ(e.data["code"].asInt(), 0);
    ASSERT_EQ(a->connect.QueryRoomInfo(12), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_RoomInfo, 1, &e));
    EXPECT_FALSE(record::fromJson<GlsRoomInfo>(e.data).room.hasPassword);

    ASSERT_EQ(a->connect.QueryObservableGameList(1, 1001, -1), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_ObservableGames, 1, &e));
    const auto list = record::fromJson<GlsObservableGameList>(e.data);
    ASSERT_EQ(list.games.size(), 1u);
    EXPECT_EQ(list.games[0].playSeconds, 900);
    ASSERT_EQ(a->connect.RequestObserveGame(5, 1001), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_ObserveGame, 1, &e));
    EXPECT_EQ(record::fromJson<GlsObserveGameResult>(e.data).gsInfo.tcpPort, 5000);
    // The watch granted just before is what fills this answer, hence the id 5.
    ASSERT_EQ(a->connect.RequestRunningGame(), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_RunningGames, 1, &e));
    const auto running = record::fromJson<GlsRunningGames>(e.data);
    EXPECT_EQ(running.result, 0);
    EXPECT_EQ(running.watching.id, 5);
    ASSERT_EQ(a->connect.AbandonGames(true, true), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_AbandonGames, 1, &e));
    EXPECT_EQ(record::fromJson<GlsIntPair>(e.data).second, 1);

    // The first player's status is awaited before the second enters. The hall then already holds
    // one player, so the first status the second one gets counts 2.
    ASSERT_EQ(a->connect.EnterArenaHall(1001, -1), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_ArenaHallStatus));
    ASSERT_EQ(b->connect.EnterArenaHall(1001, -1), 0);
    ASSERT_TRUE(b->notify.waitFor(GlsEvent_ArenaHallStatus, 1, &e));
    EXPECT_EQ(record::fromJson<GlsArenaHallStatus>(e.data).playerCount, 2);

    // Three kinds of account: 22 is signed in, 99 never connects but has the status set at the
    // top, and 404 is unknown to the server. Each still gets an entry, in the order asked, and the
    // unknown one reads as offline.
    ASSERT_EQ(a->connect.QueryAccountStatus({22, 99, 404}), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_AccountStatus, 1, &e));
    const auto statuses = record::fromJson<GlsAccountStatusList>(e.data);
    ASSERT_EQ(statuses.statuses.size(), 3u);
    EXPECT_EQ(statuses.statuses[0].online, 1);
    EXPECT_EQ(statuses.statuses[1].playing.name, "Space Racer");
    EXPECT_EQ(statuses.statuses[2].online, 0);

    ASSERT_EQ(a->connect.ReportSpeedAndCPUScore(20, 9000, 800, 1920, 1080, 1001, 1), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_ScoreReport, 1, &e));
    EXPECT_EQ(record::fromJson<GlsScoreReportResult>(e.data).result, 0);

    // Puts one player into region 1 for the two region queries. His queue state is awaited because
    // the queries go out on the other connection and could otherwise overtake the join.
    ASSERT_EQ(join(b->connect, {1}), 0);
    ASSERT_TRUE(b->notify.waitFor(GlsEvent_QueueState));
    ASSERT_EQ(a->connect.RequestAllRegionStatus(), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_AllRegionStatus, 1, &e));
    ASSERT_EQ(e.data.size(), 2u);
    EXPECT_EQ(e.data[0]["name"].asString(), "East");
    EXPECT_EQ(e.data[0]["counter3"].asInt(), 1);
    ASSERT_EQ(a->connect.RequestRegionDetail(1), 0);
    ASSERT_TRUE(a->notify.waitFor(GlsEvent_RegionDetail, 1, &e));
    const auto detail = record::fromJson<GlsRegionDetail>(e.data);
    ASSERT_EQ(detail.members.size(), 1u);
    EXPECT_EQ(detail.members[0].accountId, 22);
    EXPECT_EQ(detail.members[0].nickname, "player22");

    ASSERT_EQ(b->connect.LeaveQueue({1}), 0);
    ASSERT_TRUE(b->notify.waitFor(GlsEvent_LeaveQueue, 1, &e));
    EXPECT_EQ(e.data["code"].asInt(), 0);
}

// Sends numbered events and checks that none is lost, doubled or out of order, then that codes the
// server has no right to send are dropped without ending the session.
TEST_F(LobbyFixture, PushedEventsArriveInOrderWithTheirPayloads) {
    auto p = signIn(31);
    for (int i = 0; i < 50; ++i) {
        Tarnix::GlsPush push;
        push.type = i;
        push.content = R"({"n":)" + std::to_string(i) + "}";
        ASSERT_TRUE(server.pushRecord(31, Tarnix::GlsEvent_Push, push));
    }
    ASSERT_TRUE(server.push(31, Tarnix::GlsEvent_BattleCountdownValue, Json::Value(9)));
    ASSERT_TRUE(server.push(31, Tarnix::GlsEvent_AccountStatusText, Json::Value("busy")));
    // This event was sent last and delivery keeps the order, so once it is here all fifty pushes
    // are too, and no sleep is needed.
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_AccountStatusText));
    const auto pushes = p->notify.events(Tarnix::GlsEvent_Push);
    ASSERT_EQ(pushes.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pushes[i].data["type"].asInt(), i);
    EXPECT_EQ(p->notify.events(Tarnix::GlsEvent_BattleCountdownValue)[0].data.asInt(), 9);
    EXPECT_EQ(p->notify.events(Tarnix::GlsEvent_AccountStatusText)[0].data.asString(), "busy");
    // A server cannot forge our own "connection lost", nor an unknown code.
    ASSERT_TRUE(server.push(31, Tarnix::GlsEvent_Disconnected, Json::Value("fake")));
    ASSERT_TRUE(server.push(31, 999, Json::Value(1)));
    ASSERT_TRUE(server.push(31, Tarnix::GlsEvent_Value, Json::Value(1)));
    // The permitted event was sent after the two that must be dropped. Its arrival shows that both
    // have been dealt with, so a count of 0 means dropped and not merely late.
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_Value));
    EXPECT_EQ(p->notify.count(Tarnix::GlsEvent_Disconnected), 0u);
    EXPECT_EQ(p->notify.count(999), 0u);
    EXPECT_TRUE(p->connect.IsConnected());
}

// Ends one session without warning and the other with a kick. Each has to report the loss once,
// and the kick has to be told before it.
TEST_F(LobbyFixture, DroppedOrKickedConnectionReportsEventZeroExactlyOnce) {
    auto dropped = signIn(41);
    auto kicked = signIn(42);
    ASSERT_TRUE(server.drop(41));
    ASSERT_TRUE(server.kick(42, 3, "elsewhere"));
    ASSERT_TRUE(dropped->notify.waitFor(Tarnix::GlsEvent_Disconnected));
    ASSERT_TRUE(kicked->notify.waitFor(Tarnix::GlsEvent_Disconnected));
    Event kick;
    // The kick came before the loss already awaited, but waitFor also finds events recorded
    // earlier.
    ASSERT_TRUE(kicked->notify.waitFor(Tarnix::GlsEvent_Kicked, 1, &kick));
    EXPECT_EQ(kick.data["message"].asString(), "elsewhere");
    // Kick first, loss after it.
    const auto all = kicked->notify.events();
    // Asserted before indexing, since size() - 2 is unsigned and would wrap round on a shorter
    // list.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[all.size() - 2].code, Tarnix::GlsEvent_Kicked);
    EXPECT_EQ(all.back().code, Tarnix::GlsEvent_Disconnected);

    // Requests on a lost session fail with our own code, never -1 or -2.
    const int r = dropped->connect.RequestRunningGame();
    EXPECT_EQ(r, Tarnix::GlsResult_NotConnected);
    // The session is already lost here, so this Stop has nothing to end and must not cause another
    // report.
    dropped->connect.Stop();
    std::this_thread::sleep_for(50ms);  // room for a wrong second report
    EXPECT_EQ(dropped->notify.count(Tarnix::GlsEvent_Disconnected), 1u);
    EXPECT_EQ(kicked->notify.count(Tarnix::GlsEvent_Disconnected), 1u);
}

// One object goes through three sessions: started, stopped, started again, and replaced by another
// Start while still connected. The recorder stays the same throughout, so the counts at the end
// cover all of them.
TEST_F(LobbyFixture, StopIsSilentAndTheSameObjectStartsAgain) {
    auto p = signIn(51);
    p->connect.Stop();
    EXPECT_FALSE(p->connect.IsConnected());
    EXPECT_EQ(p->connect.RequestRunningGame(), Tarnix::GlsResult_NotConnected);
    // After Stop no callback: a push to the old session goes nowhere.
    server.pushRecord(51, Tarnix::GlsEvent_Push, Tarnix::GlsPush{1, "{}"});
    ASSERT_EQ(p->connect.Start(describe(server.port(), 51), &p->notify, kStartBudgetMs), 0);
    ASSERT_EQ(p->connect.RequestRunningGame(), 0);
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_RunningGames));
    // A second Start without Stop replaces the session without a loss report.
    ASSERT_EQ(p->connect.Start(describe(server.port(), 51), &p->notify, kStartBudgetMs), 0);
    ASSERT_EQ(p->connect.RequestRunningGame(), 0);
    // The first RunningGames event belongs to the session before, so the answer of the new one is
    // number 2.
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_RunningGames, 2));
    EXPECT_EQ(p->notify.count(Tarnix::GlsEvent_Disconnected), 0u);
    EXPECT_EQ(p->notify.count(Tarnix::GlsEvent_Push), 0u);
}

// Five pushes are sent, and the handler stops the connection on the first. The other four must not
// reach it, even if they have already arrived.
TEST_F(LobbyFixture, StopFromInsideNotifyEndsTheSession) {
    auto p = signIn(61);
    p->notify.onEvent = [&](int code) {
        // This Stop runs on the connection's own thread, inside the very notify that a Stop from
        // elsewhere waits for. It has to notice that and return, or the thread would wait for
        // itself.
        if (code == Tarnix::GlsEvent_Push) p->connect.Stop();
    };
    for (int i = 0; i < 5; ++i) server.pushRecord(61, Tarnix::GlsEvent_Push, Tarnix::GlsPush{i, ""});
    ASSERT_TRUE(p->notify.waitFor(Tarnix::GlsEvent_Push));
    EXPECT_FALSE(p->connect.IsConnected());
    // Leaves time for a push that should not come. Stopping on purpose is not a loss either, so no
    // Disconnected may appear.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(p->notify.count(Tarnix::GlsEvent_Push), 1u);
    EXPECT_EQ(p->notify.count(Tarnix::GlsEvent_Disconnected), 0u);
}

TEST_F(LobbyFixture, StopFromAnotherThreadEndsAStartThatWaitsForTheSignIn) {
    // A silent server takes the Hello but does not answer, which keeps the Start below waiting for
    // its sign-in.
    server.setSilent(true);
    RecordingNotify notify;
    GlsConnect c;
    std::atomic<int> result{-100};
    std::thread starter([&] { result = c.Start(describe(server.port(), 81), &notify, kStartBudgetMs); });
    // Once the Hello is at the server, Start is past its connect and waiting for the answer, which
    // is the state Stop has to break.
    ASSERT_TRUE(server.waitForRequests("Hello", 1, kPatience));
    const auto stopped = Clock::now();
    c.Stop();
    starter.join();
    // Compared after the join, so the starter thread has stored its result by then.
    EXPECT_EQ(result, Tarnix::GlsResult_Stopped);
    EXPECT_LT(Clock::now() - stopped, 10s) << "Stop must not wait for the sign-in deadline";
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(notify.events().empty());
    // A Stop before Start changes nothing for the next Start.
    server.setSilent(false);
    EXPECT_EQ(c.Start(describe(server.port(), 81), &notify, kStartBudgetMs), 0);
    EXPECT_TRUE(c.IsConnected());
}

// A caller that decides to start under its own lock reads the mark there: a
// Stop between that reading and the Start, which the Start itself could not
// see at its entry, still ends it before anything goes out.
TEST_F(LobbyFixture, AStopAfterTheMarkEndsAStartThatHadNotBegun) {
    RecordingNotify notify;
    GlsConnect c;
    const GlsConnect::StopMark mark = c.CurrentStopMark();
    // A Stop made before a Start has no effect on it by itself. Only the mark read earlier, passed
    // to Start below, tells it that a Stop has come in between.
    c.Stop();
    EXPECT_EQ(c.Start(describe(server.port(), 82), &notify, kStartBudgetMs, mark), Tarnix::GlsResult_Stopped);
    // An empty log shows that the Start ended before its sign-in was sent, not that it was cut
    // short afterwards.
    EXPECT_TRUE(server.requests("Hello").empty());
    EXPECT_FALSE(c.IsConnected());
    // A Stop before the reading is the caller's past.
    EXPECT_EQ(c.Start(describe(server.port(), 82), &notify, kStartBudgetMs, c.CurrentStopMark()), 0);
    EXPECT_TRUE(c.IsConnected());
}

// Runs one object through five starts that fail in different ways. Each has to give its own code
// within its budget and leave the object fit for another try.
TEST_F(LobbyFixture, StartFailuresReturnWithinTheirDeadline) {
    RecordingNotify notify;
    GlsConnect c;
    int closedPort;
    {
        // A server is started and destroyed again just to get a port number on which nothing
        // listens any more.
        LobbyTestServer gone;
        ASSERT_TRUE(gone.start());
        closedPort = gone.port();
    }
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int port;
        unsigned timeoutMs;
        int expected;
    };
    // The cases share one server and run in order, and what arrange sets stays set. The third case
    // has to lift the silence of the second, and the refusal of the fourth still stands during the
    // last. That one never gets as far as the server, because port 0 is rejected as a bad
    // description.
    const Case cases[] = {
        {"closed port", [] {}, closedPort, kStartBudgetMs, Tarnix::GlsResult_ConnectFailed},
        {"silent server", [&] { server.setSilent(true); }, server.port(), 300, Tarnix::GlsResult_Timeout},
        {"refused sign-in", [&] { server.setSilent(false), server.setSignInRefusal(100000005); },
         server.port(), kStartBudgetMs, 100000005},
        {"refused with a reserved code", [&] { server.setSignInRefusal(-1); }, server.port(), kStartBudgetMs,
         Tarnix::GlsResult_Refused},
        {"no port", [] {}, 0, kStartBudgetMs, Tarnix::GlsResult_BadDescription},
    };
    for (const Case& k : cases) {
        k.arrange();
        const auto t0 = Clock::now();
        const int r = c.Start(describe(k.port, 71), &notify, k.timeoutMs);
        const auto took = Clock::now() - t0;
        EXPECT_EQ(r, k.expected) << k.what;
        // The values -1 and -2 must never come out of Start. A server refusing with -1 is
        // therefore reported as GlsResult_Refused, while a code such as 100000005 is passed on
        // unchanged.
        EXPECT_NE(r, -1);
        EXPECT_NE(r, -2);
        // The budget ends a start the server never answers; the others end
        // with their answer, long before theirs. The slack is a busy
        // machine's, still far short of a start that ignored its budget.
        EXPECT_LT(took, std::chrono::milliseconds(k.timeoutMs) + 10s) << k.what;
        EXPECT_FALSE(c.IsConnected()) << k.what;
    }
    EXPECT_TRUE(notify.events().empty()) << "a failed start reports nothing";
    // And the same object still signs in afterwards.
    server.setSignInRefusal(0);
    EXPECT_EQ(c.Start(describe(server.port(), 71), &notify, kStartBudgetMs), 0);
}

namespace {

// A raw lobby that signs the client in and then sends bytes of our choosing.
class RawLobby {
public:
    // The socket listens before the constructor returns, so a client can connect even if serve()
    // has not reached its accept yet. The thread is started last because it reads the descriptor
    // and the stored bytes.
    explicit RawLobby(std::string afterWelcome, bool welcome = true)
        : afterWelcome_(std::move(afterWelcome)), welcome_(welcome) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
        // which.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listenFd_, 4);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the shutdown wakes a thread still blocked in accept, the join ends its
    // use of the descriptors, and only then are they closed. clientFd_ is written by that thread,
    // so it is looked at only after the join.
    ~RawLobby() {
        ::shutdown(listenFd_, SHUT_RDWR);
        thread_.join();
        ::close(listenFd_);
        if (clientFd_ >= 0) ::close(clientFd_);
    }
    int port() const { return port_; }

private:
    // Serves a single client and then ends, so each case needs a lobby of its own. The client's
    // descriptor is left for the destructor to close.
    void serve() {
        clientFd_ = ::accept(listenFd_, nullptr, nullptr);
        if (clientFd_ < 0) return;
        ::fcntl(clientFd_, F_SETFL, ::fcntl(clientFd_, F_GETFL) | O_NONBLOCK);
        auto stream = tls::Stream::accept(testserver::sharedServerTls(), clientFd_, 2s);
        if (!stream) return;
        char buf[4096];
        if (stream->readSome(buf, sizeof buf) <= 0) return;  // the hello
        std::string out;
        // With welcome_ set, the chosen bytes follow a valid welcome in the same write. Without it
        // they are themselves the answer to the sign-in.
        if (welcome_) out = Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Welcome, R"({"result":0})");
        out += afterWelcome_;
        stream->writeAll(out.data(), out.size());
    }
    std::string afterWelcome_;
    bool welcome_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// The sign-in is valid in each case and the damage comes right after it, so it has to show as one
// lost connection and not as a failed start.
TEST(GlsConnectMalformed, BadFramesAfterSignInCloseWithOneLossReport) {
    // The first two entries are raw bytes and give their length, because a plain string would end
    // at the first zero byte. The last two are well framed: one body is not JSON, the other has
    // text where the code should be a number.
    const std::string attacks[] = {
        std::string("\xff\xff\xff\xff\x01\x04", 6),  // 4 GiB event
        std::string("\0\0\0\1", 4),                   // too short to hold a type
        Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Event, "{not json"),
        Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Event, R"({"code":"five"})"),
    };
    for (const auto& bytes : attacks) {
        RawLobby lobby(bytes);
        RecordingNotify notify;
        GlsConnect c;
        ASSERT_EQ(c.Start(describe(lobby.port(), 81), &notify, kStartBudgetMs), 0);
        ASSERT_TRUE(notify.waitFor(Tarnix::GlsEvent_Disconnected));
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(notify.count(Tarnix::GlsEvent_Disconnected), 1u);
        // The loss is the only event of all: nothing from the bad frame itself is passed on.
        EXPECT_EQ(notify.events().size(), 1u);
        EXPECT_EQ(c.RequestAllRegionStatus(), Tarnix::GlsResult_NotConnected);
    }
}

// A lobby without TLS, or with a certificate we do not trust, never sees the
// sign-in: the start fails at the handshake.
TEST(GlsConnectTrust, NoSignInReachesALobbyThatCannotProveItsName) {
    int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listenFd, 4), 0);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    std::string received;
    std::thread plain([&] {
        // Two rounds, one for each pass of the loop below, in which just one of the two starts
        // goes to this port.
        for (int i = 0; i < 2; ++i) {
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) return;
            char buf[4096];
            ssize_t n;
            // Keeps everything the client sends, to be searched later, and ends when the client
            // hangs up.
            while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
                received.append(buf, static_cast<size_t>(n));
                // Answers like a lobby of the old plain protocol would.
                const std::string welcome = Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Welcome, R"({"result":0})");
                ::send(fd, welcome.data(), welcome.size(), MSG_NOSIGNAL);
            }
            ::close(fd);
        }
    });
    LobbyTestServer trusted;
    ASSERT_TRUE(trusted.start());
    for (const char* caFile : {"", "/nonexistent/ca.pem"}) {
        Tarnix::GlsConnect::Description d = describe(ntohs(addr.sin_port), 83);
        RecordingNotify notify;
        GlsConnect c;
        EXPECT_EQ(c.Start(d, &notify, kStartBudgetMs), Tarnix::GlsResult_ConnectFailed);
        // The real lobby with an authority we were not told to trust.
        d = describe(trusted.port(), 83);
        d.tlsCaFile = caFile;
        EXPECT_NE(c.Start(d, &notify, kStartBudgetMs), 0) << caFile;
    }
    ::shutdown(listenFd, SHUT_RDWR);
    // The shutdown above releases the thread if it is still waiting in accept. The join has to
    // come before the received bytes are read and before the socket is closed, since the thread
    // uses both.
    plain.join();
    ::close(listenFd);
    // The token is made from the account number, as token-7 was for account 7, so this text would
    // turn up here if the sign-in had been sent unencrypted.
    EXPECT_EQ(received.find("token-83"), std::string::npos);
    // The real lobby logged no request, so the client gave up before its Hello there too.
    EXPECT_TRUE(trusted.requests().empty());
}

// Here the chosen bytes stand in place of the welcome, so the fault belongs to Start itself and
// comes back as its result, with no event.
TEST(GlsConnectMalformed, GarbledSignInAnswerFailsTheStart) {
    // A sound frame of the wrong type and a welcome whose body does not parse are protocol errors.
    // A frame with length 0 counts as a failed connection.
    const std::pair<std::string, int> cases[] = {
        {Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Event, R"({"code":5})"), Tarnix::GlsResult_ProtocolError},
        {Tarnix::transport::encodeFrame(Tarnix::gls::Frame_Welcome, "[[["), Tarnix::GlsResult_ProtocolError},
        {std::string("\0\0\0\0", 4), Tarnix::GlsResult_ConnectFailed},
    };
    for (const auto& [bytes, expected] : cases) {
        RawLobby lobby(bytes, false);
        RecordingNotify notify;
        GlsConnect c;
        EXPECT_EQ(c.Start(describe(lobby.port(), 82), &notify, kStartBudgetMs), expected);
        EXPECT_TRUE(notify.events().empty());
    }
}

// A handler is held for 100 ms while the test thread calls Stop, which may return only when the
// handler is done. This lets a caller destroy what its notify uses right after Stop.
TEST_F(LobbyFixture, StopWaitsForANotifyRunningOnTheLayerThread) {
    auto p = signIn(91);
    std::atomic<bool> inside{false};
    std::atomic<bool> finished{false};
    p->notify.onEvent = [&](int code) {
        if (code != Tarnix::GlsEvent_Push) return;
        inside = true;
        std::this_thread::sleep_for(100ms);  // a slow handler
        finished = true;
    };
    ASSERT_TRUE(server.pushRecord(91, Tarnix::GlsEvent_Push, Tarnix::GlsPush{1, ""}));
    // Stop is called only once the handler has begun. An earlier Stop could cancel the push before
    // delivery, and there would be nothing to wait for.
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return inside.load(); }));
    p->connect.Stop();
    EXPECT_TRUE(finished) << "Stop returned while notify was still running";
}
