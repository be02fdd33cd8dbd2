// The queue page's demo through the local service's lobby: who waits in the
// first region and the games a queued user may watch, streamed by the
// service's own game server.
#include "ServiceSession.h"

#include "LobbyTestServer.h"
#include "http/TestFetch.h"
#include "api/records/calls_account.h"
#include "api/records/calls_catalogue.h"
#include "api/records/calls_pages.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/lobby/RecordJson.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace localservice_test {

namespace {

using namespace std::chrono_literals;

// The lobby's answers as JSON, by event code (their payloads die with the call).
class Answers : public Tarnix::I_GlsNotify {
public:
    void notify(int code, void* data) override {
        Json::Value json;
        Tarnix::withGlsPayloadType(code, [&](auto tag) {
            using T = typename decltype(tag)::type;
            if (data) json = Tarnix::record::toJson(*static_cast<const T*>(data));
        });
        std::lock_guard<std::mutex> lock(mutex);
        answers[code].push_back(json);
        changed.notify_all();
    }
    // The first answer of `code` that arrives within the deadline (a
    // generous one: the queue's others are served in real time).
    Json::Value first(int code) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 15s, [&] { return !answers[code].empty(); });
        return answers[code].empty() ? Json::Value() : answers[code].front();
    }
    // The answer of `code` at that index, once it arrived within the deadline.
    Json::Value nth(int code, size_t index) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, 15s, [&] { return answers[code].size() > index; });
        return answers[code].size() > index ? answers[code][index] : Json::Value();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::map<int, std::vector<Json::Value>> answers;
};

class QueueDemo : public ServiceSession {
protected:
    // The demo player signed in to the service's lobby (or to another's).
    int signIn(Tarnix::GlsConnect& lobby, Answers& answers, int port = 0) {
        return signInAs(lobby, answers, kDemoPlayer, "demo", kDemoDevice, kDemoToken, port);
    }
    int signInAs(Tarnix::GlsConnect& lobby, Answers& answers, int account, const char* nickname, const char* device,
                 const char* token, int port = 0) {
        Tarnix::GlsConnect::Description d;
        d.lobbyHost = "127.0.0.1";
        d.lobbyPort = port > 0 ? port : service.lobbyPort();
        d.tlsCaFile = lobbytest::LobbyTestServer::caFile();
        d.accountId = account;
        d.nickname = nickname;
        d.deviceId = device;
        d.loginToken = token;
        return lobby.Start(d, &answers, 3000);
    }
    static int join(Tarnix::GlsConnect& lobby, int region) {
        return lobby.JoinQueue({region}, 1001, 0, Tarnix::Game_Mode(2), Tarnix::Game_Payment(4),
                               Tarnix::Input_Device(1), -1, -1, false, "", "", -1, "", -1, -1);
    }
    // A service of its own whose lobby gives the queue's front a server at
    // once (or after the queue's others, with queue seconds).
    void startQuickDemo(std::unique_ptr<localservice::LocalService>& demo, int queueSeconds = 0) {
        localservice::ServiceOptions options;
        options.queueSeconds = queueSeconds;
        options.lobbyAssignMs = 100;
        demo = std::make_unique<localservice::LocalService>(options);
        std::string error;
        ASSERT_TRUE(demo->start(&error)) << error;
    }
};

TEST_F(QueueDemo, TheFirstRegionShowsItsWaitingUsersAndWatchableGamesOnTheServicesGameServer) {
    Answers answers;
    Tarnix::GlsConnect lobby;
    ASSERT_EQ(signIn(lobby, answers), 0);

    ASSERT_EQ(lobby.RequestRegionDetail(1), 0);
    const Json::Value detail = answers.first(Tarnix::GlsEvent_RegionDetail);
    ASSERT_EQ(detail["result"].asInt(), 0) << detail;
    EXPECT_EQ(detail["status"]["name"].asString(), "华东一区");
    ASSERT_EQ(detail["members"].size(), 4u);
    EXPECT_EQ(detail["members"][0]["svipFlag"].asInt(), 1);
    EXPECT_EQ(detail["members"][0]["avatar"].asString().rfind(service.mediaUrl(), 0), 0u) << "a picture it serves";

    ASSERT_EQ(lobby.QueryObservableGameList(1, -1, -1), 0);
    const Json::Value list = answers.first(Tarnix::GlsEvent_ObservableGames);
    ASSERT_GE(list["games"].size(), 1u) << list;
    for (const Json::Value& game : list["games"]) EXPECT_GT(game["playSeconds"].asInt(), 300) << game;
    ASSERT_EQ(lobby.RequestObserveGame(list["games"][0]["id"].asInt(), list["games"][0]["game"]["gameId"].asInt()), 0);
    const Json::Value where = answers.first(Tarnix::GlsEvent_ObserveGame);
    EXPECT_EQ(where["result"].asInt(), 0) << where;
    EXPECT_EQ(where["gsInfo"]["tcpPort"].asInt(), service.gameServerPort());
    lobby.Stop();
}

// As scripts/run --local runs it: a player who joins finds the demo's queue
// members of the region there, with their levels counted, the SVIP and the
// two VIP members ahead of him (a VIP member) and the fourth behind; those
// ahead are served one after another before his game server comes.
TEST_F(QueueDemo, WithQueueSecondsAJoinerFindsTheQueueMembersAheadUntilTheyAreServed) {
    std::unique_ptr<localservice::LocalService> demo;
    startQuickDemo(demo, 3);
    if (HasFatalFailure()) return;
    Answers answers;
    Tarnix::GlsConnect lobby;
    ASSERT_EQ(signIn(lobby, answers, demo->lobbyPort()), 0);
    ASSERT_EQ(lobby.JoinQueue({1}, 1001, 0, Tarnix::Game_Mode(2), Tarnix::Game_Payment(4), Tarnix::Input_Device(1),
                              -1, -1, false, "", "", -1, "", -1, -1),
              0);
    const Json::Value first = answers.nth(Tarnix::GlsEvent_QueueState, 0);
    ASSERT_EQ(first["queues"].size(), 1u) << first;
    EXPECT_EQ(first["queues"][0]["position"].asInt(), 3) << "behind the SVIP and the VIP members";
    EXPECT_EQ(first["queues"][0]["total"].asInt(), 5) << "the whole queue";
    EXPECT_EQ(first["queues"][0]["svipValue"].asInt(), 1);
    EXPECT_EQ(first["queues"][0]["vipValue"].asInt(), 3) << "the VIP members and the player himself";
    ASSERT_EQ(lobby.RequestRegionDetail(1), 0);
    const Json::Value detail = answers.first(Tarnix::GlsEvent_RegionDetail);
    ASSERT_GE(detail["members"].size(), 1u) << "those still ahead";
    EXPECT_EQ(detail["members"][0]["accountId"].asInt() / 10000, 2) << detail;

    // Served in their order: the place counts down to the front, then the
    // game server comes.
    const Json::Value assigned = answers.first(Tarnix::GlsEvent_GameServerAssigned);
    EXPECT_EQ(assigned["regionId"].asInt(), 1) << assigned;
    std::vector<int> places;
    for (size_t i = 0;; ++i) {
        const Json::Value state = answers.nth(Tarnix::GlsEvent_QueueState, i);
        if (state.isNull() || state["queues"].empty()) break;
        places.push_back(state["queues"][0]["position"].asInt());
    }
    EXPECT_EQ(places, (std::vector<int>{3, 2, 1, 0}));
    lobby.Stop();
    demo->stop();
}

// A queue serves its VIP members before the rest and counts its whole
// queue: the friend, without a membership, came first, and the demo player,
// a VIP member by his record, goes before him; both hear the same counts.
TEST_F(QueueDemo, TheVipMemberGoesFirstAndBothHearTheCountsOfTheWholeQueue) {
    localservice::ServiceOptions options;
    options.lobbyAssignMs = 3600 * 1000;  // nobody is served while the test looks
    localservice::LocalService demo(options);
    std::string error;
    ASSERT_TRUE(demo.start(&error)) << error;
    Answers friendHeard, playerHeard;
    Tarnix::GlsConnect friendLobby, playerLobby;
    ASSERT_EQ(signInAs(friendLobby, friendHeard, kFriend, "小伙伴", "demo-device-2", "demo-token-2", demo.lobbyPort()),
              0);
    ASSERT_EQ(signIn(playerLobby, playerHeard, demo.lobbyPort()), 0);
    ASSERT_EQ(join(friendLobby, 2), 0);
    const Json::Value alone = friendHeard.nth(Tarnix::GlsEvent_QueueState, 0);
    ASSERT_EQ(alone["queues"].size(), 1u) << alone;
    EXPECT_EQ(alone["queues"][0]["total"].asInt(), 1) << "alone in the queue";
    ASSERT_EQ(join(playerLobby, 2), 0);

    const struct {
        const char* who;
        Answers& heard;
        size_t index;
        int position, total, svipCount, vipCount;
    } cases[] = {
        {"the friend", friendHeard, 1, 1, 2, 0, 1},
        {"the demo player", playerHeard, 0, 0, 2, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        const Json::Value state = c.heard.nth(Tarnix::GlsEvent_QueueState, c.index);
        ASSERT_EQ(state["queues"].size(), 1u) << state;
        const Json::Value& entry = state["queues"][0];
        EXPECT_EQ(entry["position"].asInt(), c.position) << entry;
        EXPECT_EQ(entry["total"].asInt(), c.total) << entry;
        EXPECT_EQ(entry["svipValue"].asInt(), c.svipCount) << entry;
        EXPECT_EQ(entry["vipValue"].asInt(), c.vipCount) << entry;
    }
    friendLobby.Stop();
    playerLobby.Stop();
    demo.stop();
}

// A player in a region's queue finds his own row as the others show: his
// account's avatar, title and level as his record holds them, and a cover
// of his own, all pictures the service serves; the friend on a second client
// as much. A face and a title changed through the web API are what the
// row shows from then on.
TEST_F(QueueDemo, EachPlayerInTheQueueFindsHisOwnRowAsHisRecordStands) {
    const auto record = [&](int accountId) {
        Json::Value user;
        service.withState([&](const Json::Value& state) {
            for (const Json::Value& entry : state["accounts"]["accounts"]) {
                if (entry["user"]["id"].asInt() == accountId) user = entry["user"];
            }
        });
        return user;
    };
    const std::string media = service.mediaUrl();
    const auto served = [&](std::string address) {
        const std::string placeholder = "{media}";
        if (address.rfind(placeholder, 0) == 0) address = media + address.substr(placeholder.size());
        return address;
    };
    const struct {
        const char* who;
        int account;
        const char* nickname;
        const char* device;
        const char* token;
        bool changes;
    } cases[] = {
        {"the demo player", kDemoPlayer, "demo", kDemoDevice, kDemoToken, false},
        {"the friend", kFriend, "小伙伴", "demo-device-2", "demo-token-2", false},
        {"the demo player, his face and title changed", kDemoPlayer, "demo", kDemoDevice, kDemoToken, true},
    };
    // 华东一区 lists the demo's queue members and the player behind them;
    // 华北一区's rows are built from its queue alone.
    for (const auto& c : cases) {
        if (c.changes) {
            auto head = signedIn<ptc::set_headimage::request>("User", "set_headimage");
            head.set_avatar_id("2");
            const auto headSet = run<ptc::set_headimage::response>(head);
            ASSERT_TRUE(headSet.response && headSet.response->ret() == 0) << headSet.body;
            auto title = signedIn<ptc::set_account_info::request>("User", "set_account_info");
            title.set_account_title_id(1);
            const auto titleSet = run<ptc::set_account_info::response>(title);
            ASSERT_TRUE(titleSet.response && titleSet.response->ret() == 0) << titleSet.body;
        }
        const Json::Value account = record(c.account);
        ASSERT_TRUE(account.isObject()) << "the record of " << c.who;
        if (c.changes) {
            ASSERT_EQ(account["avatar"].asString(), media + "/pictures/userinfo/head_panda.png");
            ASSERT_EQ(account["account_title_image"].asString(), media + "/pictures/userinfo/title_ranger.png");
        }
        for (const int region : {1, 2}) {
            SCOPED_TRACE(std::string(c.who) + " in region " + std::to_string(region));
            Answers answers;
            Tarnix::GlsConnect lobby;
            ASSERT_EQ(signInAs(lobby, answers, c.account, c.nickname, c.device, c.token), 0);
            ASSERT_EQ(join(lobby, region), 0);
            ASSERT_FALSE(answers.first(Tarnix::GlsEvent_QueueState).isNull());
            ASSERT_EQ(lobby.RequestRegionDetail(region), 0);
            const Json::Value detail = answers.first(Tarnix::GlsEvent_RegionDetail);
            Json::Value own;
            for (const Json::Value& member : detail["members"]) {
                if (member["accountId"].asInt() == c.account) own = member;
            }
            ASSERT_TRUE(own.isObject()) << detail;
            EXPECT_EQ(own["nickname"].asString(), c.nickname) << "the name he signed in with";
            EXPECT_EQ(own["avatar"].asString(), served(account["avatar"].asString()));
            EXPECT_EQ(own["decoration1"].asString(), served(account["account_title_image"].asString()));
            EXPECT_EQ(own["vipFlag"].asInt() > 0,
                      account["vip_level"].asInt() > 0 && account["is_vip_expire"].asInt() == 0);
            EXPECT_EQ(own["svipFlag"].asInt() > 0,
                      account["svip_level"].asInt() > 0 && account["is_svip_expire"].asInt() == 0);
            ASSERT_EQ(own["picture"].asString().rfind(media, 0), 0u) << own;
            for (const char* picture : {"avatar", "picture"}) {
                SCOPED_TRACE(picture);
                EXPECT_EQ(testserver::fetch(own[picture].asString()).status, 200);
            }
            ASSERT_EQ(lobby.LeaveQueue({region}), 0);
            lobby.Stop();
        }
    }
}

TEST_F(QueueDemo, TheRoomListShowsTheDemoRoomsAndTheLockedOneOpensOnlyWithItsPassword) {
    Answers answers;
    Tarnix::GlsConnect lobby;
    ASSERT_EQ(signIn(lobby, answers), 0);

    ASSERT_EQ(lobby.RequestRoomList(0, 0, false), 0);
    const Json::Value list = answers.first(Tarnix::GlsEvent_RoomList);
    ASSERT_EQ(list["result"].asInt(), 0) << list;
    ASSERT_GE(list["rooms"].size(), 4u) << "open, locked, full and unnamed rooms";
    Json::Value locked;
    for (const Json::Value& room : list["rooms"]) {
        EXPECT_EQ(room["game"]["picture"].asString().rfind(service.mediaUrl(), 0), 0u) << room;
        if (room["hasPassword"].asBool()) locked = room;
    }
    ASSERT_TRUE(locked.isObject()) << "a locked room";
    EXPECT_FALSE(locked.isMember("password")) << "the list never carries a password";
    ASSERT_EQ(lobby.JoinRoom(locked["roomId"].asInt(), 3, "AAAA"), 0);
    ASSERT_EQ(lobby.JoinRoom(locked["roomId"].asInt(), 3, "ABXY"), 0);
    std::vector<Json::Value> joins;
    for (int i = 0; i < 2; ++i) joins.push_back(answers.nth(Tarnix::GlsEvent_JoinRoom, i));
    EXPECT_NE(joins[0]["result"].asInt(), 0) << "a wrong password";
    EXPECT_EQ(joins[1]["result"].asInt(), 0) << joins[1];
    EXPECT_EQ(joins[1]["room"]["tcpPort"].asInt(), service.gameServerPort());
    lobby.Stop();
}

// A room game's start makes its room: locked by the start's password, its
// maker on the first seat, the game's seats; the list shows it and only its
// password opens it.
TEST_F(QueueDemo, ARoomGamesStartMakesItsRoomLockedByThePasswordItGave) {
    std::unique_ptr<localservice::LocalService> demo;
    startQuickDemo(demo);
    if (HasFatalFailure()) return;
    Answers answers;
    Tarnix::GlsConnect lobby;
    ASSERT_EQ(signIn(lobby, answers, demo->lobbyPort()), 0);
    ASSERT_EQ(lobby.JoinQueue({1}, 1029, 0, Tarnix::Game_Mode(4), Tarnix::Game_Payment(1), Tarnix::Input_Device(0),
                              -1, -1, false, "周末房", "ABXY", -1, "", -1, -1),
              0);
    const Json::Value assigned = answers.first(Tarnix::GlsEvent_GameServerAssigned);
    ASSERT_GT(assigned["roomId"].asInt(), 0) << assigned;

    ASSERT_EQ(lobby.RequestRoomList(0, 1029, false), 0);
    const Json::Value list = answers.first(Tarnix::GlsEvent_RoomList);
    Json::Value made;
    for (const Json::Value& room : list["rooms"]) {
        if (room["roomId"] == assigned["roomId"]) made = room;
    }
    ASSERT_TRUE(made.isObject()) << list;
    EXPECT_EQ(made["roomName"].asString(), "周末房");
    EXPECT_TRUE(made["hasPassword"].asBool());
    EXPECT_FALSE(made.isMember("password"));
    EXPECT_EQ(made["game"]["maxPlayer"].asInt(), 4) << "the catalogue's seats of 消消乐";
    EXPECT_EQ(made["game"]["picture"].asString(), demo->mediaUrl() + "/pictures/games/g1029_cover.jpg")
        << "the cover the demo paints for 消消乐, as the list's other rooms show theirs";
    ASSERT_EQ(made["players"].size(), 1u);
    EXPECT_EQ(made["players"][0]["accountId"].asInt(), kDemoPlayer);
    EXPECT_EQ(made["players"][0]["position"].asInt(), 0);
    ASSERT_EQ(lobby.JoinRoom(made["roomId"].asInt(), 1, "AAAA"), 0);
    ASSERT_EQ(lobby.JoinRoom(made["roomId"].asInt(), 1, "ABXY"), 0);
    EXPECT_NE(answers.nth(Tarnix::GlsEvent_JoinRoom, 0)["result"].asInt(), 0) << "a wrong password";
    EXPECT_EQ(answers.nth(Tarnix::GlsEvent_JoinRoom, 1)["result"].asInt(), 0);
    lobby.Stop();
    demo->stop();
}

}  // namespace

TEST_F(QueueDemo, TheSpectateListHasItsSeriesAndRunningGamesOverBothMeasuredRegions) {
    ptc::get_observe_series::request request;
    request.set_m("setting");
    request.set_a("peek_setting");
    request.set_deviceid(kDemoDevice);
    request.set_logintoken(kDemoToken);
    const auto series = run<ptc::get_observe_series::response>(request);
    ASSERT_TRUE(series.response) << series.body;
    EXPECT_EQ(series.response->ret(), 0);
    ASSERT_EQ(series.response->peeksetting().size(), 2u);
    EXPECT_EQ(series.response->peeksetting()[0].is_include(), 1);
    EXPECT_EQ(series.response->peeksetting()[1].is_include(), 0);

    Answers answers;
    Tarnix::GlsConnect lobby;
    ASSERT_EQ(signIn(lobby, answers), 0);
    ASSERT_EQ(lobby.QueryObservableGameList(2, -1, -1), 0);
    const Json::Value list = answers.first(Tarnix::GlsEvent_ObservableGames);
    bool full = false;
    bool short_ = false;
    for (const Json::Value& game : list["games"]) {
        EXPECT_EQ(game["game"]["picture"].asString().rfind(service.mediaUrl(), 0), 0u) << game;
        full = full || (game["maxObservers"].asInt() >= 0 &&
                        game["maxObservers"].asInt() == static_cast<int>(game["otherPlayers"].size()));
        short_ = short_ || game["playSeconds"].asInt() < 300;
    }
    EXPECT_TRUE(full) << "a game nobody more may watch";
    EXPECT_TRUE(short_) << "a game too young to be listed";
    lobby.Stop();
}

}  // namespace localservice_test
