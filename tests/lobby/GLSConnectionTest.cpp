// The lobby connection: the sign-in, every request with its arguments, the
// stop of a blocked start, and the background reconnect with its pauses.
#include "LobbyTestSupport.h"
#include "testing/Patience.h"

#include <atomic>

#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/MyUser.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/transport/Json.h"

#include "GLSTestAccess.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

Json::Value json(const std::string& text) {
    Json::Value value;
    EXPECT_TRUE(Tarnix::transport::parseJson(text, value)) << text;
    return value;
}

class LobbyConnection : public LobbyFixture {
protected:
    size_t hellos() const { return server.requests("Hello").size(); }

    // A request while the lobby is down sends the reconnect to the worker,
    // where its sign-in waits for a lobby that never answers.
    void blockAReconnectInTheSignIn() {
        signIn();
        server.setSilent(true);
        passTheFirstGap();
        EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
        ASSERT_TRUE(pumpUntil([&] { return hellos() == 1; })) << "the attempt is blocked in the sign-in";
    }
};

TEST_F(LobbyConnection, SignInSendsTheUsersHelloAndNoLogLineHoldsTheToken) {
    connect();
    const auto hello = server.requests("Hello");
    ASSERT_EQ(hello.size(), 1u);
    EXPECT_EQ(hello[0].args["accountId"].asInt(), kAccount);
    EXPECT_EQ(hello[0].args["nickname"].asString(), kNickname);
    EXPECT_EQ(hello[0].args["deviceId"].asString(), webapi_test::kDevice);
    EXPECT_EQ(hello[0].args["loginToken"].asString(), webapi_test::kToken);
    EXPECT_EQ(hello[0].args["versionCode"].asInt(), Global::getVersionCode());
    EXPECT_EQ(hello[0].args["channelKind"].asInt(), 0);
    for (const std::string& line : log->lines()) {
        EXPECT_EQ(line.find(webapi_test::kToken), std::string::npos) << line;
    }
}

TEST_F(LobbyConnection, TheMorvishChannelGoesThroughItsRelayWhenOneIsSet) {
    struct Case {
        const char* channel;
        const char* relay;
        std::string proxyHost;
        int proxyPort;
    };
    const Case cases[] = {
        {"morvish", "relay.example", "relay.example", 10010},
        {"zerva_morvish_2", "relay.example", "relay.example", 10010},
        {"morvish", "", "", 0},
        {"zerva", "relay.example", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel + std::string(" / ") + c.relay);
        Global::VersionInfo info;
        info.channelName = c.channel;
        Global::applyVersionInfo(info);
        CoreSettings::setMorvishRelayHost(c.relay);
        const auto d = GLSTestAccess::description();
        EXPECT_EQ(d.proxyHost, c.proxyHost);
        EXPECT_EQ(d.proxyPort, c.proxyPort);
    }
    CoreSettings::setMorvishRelayHost("");
}

TEST_F(LobbyConnection, EveryRequestArrivesWithItsArguments) {
    struct Case {
        const char* op;
        std::function<int()> call;
        const char* args;
    };
    const Case cases[] = {
        {"LeaveQueue", [&] { return gls->leaveQueue(std::vector<int>{2, 1}); }, R"({"regionIds":[2,1]})"},
        {"LeaveQueue", [&] { return gls->leaveQueue(3); }, R"({"regionIds":[3]})"},
        {"TellResult", [&] { return gls->tellResult(1, 44, Tarnix::ConnectGS_Failed, 100086); },
         R"({"regionId":1,"roomId":44,"result":2,"code":100086})"},
        {"RequestRunningGame", [&] { return gls->requestRunningGame(); }, "{}"},
        {"NotifyRunningGame", [&] { return gls->notifyRunningGame(); }, "{}"},
        {"AbandonGames", [&] { return gls->abandonGames(true, false); },
         R"({"abandonGames":true,"abandonWatches":false})"},
        {"QueryAccountStatus", [&] { return gls->queryAccountStatus({8, 9}); }, R"({"accountIds":[8,9]})"},
        {"QueryRoomInfo", [&] { return gls->queryRoomInfo(12); }, R"({"roomId":12})"},
        {"RequestRoomList", [&] { return gls->requestRoomList(1, 1001, true); },
         R"({"regionId":1,"gameId":1001,"flag":true})"},
        {"JoinRoom", [&] { return gls->joinRoom(12, 3, "pw"); }, R"({"roomId":12,"position":3,"password":"pw"})"},
        {"ChangeRoomName", [&] { return gls->changeRoomName(12, "名字"); }, R"({"roomId":12,"name":"名字"})"},
        {"ChangeRoomPasswd", [&] { return gls->changeRoomPasswd(12, "new"); }, R"({"roomId":12,"password":"new"})"},
        {"Chat", [&] { return gls->chat(12, true, "hi"); }, R"({"roomId":12,"flag":true,"text":"hi"})"},
        {"QueryObservableGameList", [&] { return gls->queryObservableGameList(1, 1001, -1); },
         R"({"regionId":1,"gameId":1001,"value":-1})"},
        {"RequestObserveGame", [&] { return gls->requestObserveGame(5, 1001); }, R"({"watchId":5,"gameId":1001})"},
        {"EnterArenaHall", [&] { return gls->enterArenaHall(1001, 2); }, R"({"gameId":1001,"roomType":2})"},
        {"QuitArenaHall", [&] { return gls->quitArenaHall(1001, 2); }, R"({"gameId":1001,"roomType":2})"},
        {"ReportSpeedAndCPUScore", [&] { return gls->reportSpeedAndCPUScore(30, 8000, 900, 1920, 1080, 1001, 44); },
         R"({"ping":30,"kbps":8000,"cpuScore":900,"screenWidth":1920,"screenHeight":1080,"gameId":1001,"roomId":44})"},
        {"RequestAllRegionStatus", [&] { return gls->requestAllRegionStatus(); }, "{}"},
        {"RequestRegionDetail", [&] { return gls->requestRegionDetail(2); }, R"({"regionId":2})"},
    };
    // Before the first start every request is refused as "not connected".
    for (const Case& c : cases) EXPECT_EQ(c.call(), GLS::kNotConnected) << c.op;
    EXPECT_TRUE(server.requests().empty());

    connect();
    std::map<std::string, size_t> sent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ASSERT_EQ(c.call(), 0);
        lobbytest::RequestLogEntry last;
        ASSERT_TRUE(server.waitForRequests(c.op, ++sent[c.op], 3000ms, &last));
        EXPECT_EQ(last.accountId, kAccount);
        EXPECT_EQ(last.args, json(c.args));
    }

    GLSTestAccess::connectWithoutObject(*gls);
    for (const Case& c : cases) EXPECT_EQ(c.call(), GLS::kNoConnection) << c.op;
}

TEST_F(LobbyConnection, AStartsResultReachesOnlyTheInstanceItWasStartedWith) {
    connect();
    ASSERT_EQ(GLS::tellResultThrough(gls, 1, 44, Tarnix::ConnectGS_Failed, 100086), 0);
    lobbytest::RequestLogEntry last;
    ASSERT_TRUE(server.waitForRequests("TellResult", 1, 3000ms, &last));
    EXPECT_EQ(last.args, json(R"({"regionId":1,"roomId":44,"result":2,"code":100086})"));

    // A game layer's thread that reports after its instance went touches
    // nothing: under the address sanitizer a read of the freed one fails.
    GLS* gone = gls;
    GLS::shutdownInstance();
    GLS::destroyInstance();
    gls = nullptr;
    EXPECT_EQ(GLS::tellResultThrough(gone, 1, 44, Tarnix::ConnectGS_Failed, 100086), GLS::kNoConnection);
    EXPECT_EQ(GLS::tellResultThrough(nullptr, 1, 44, Tarnix::ConnectGS_Failed, 100086), GLS::kNoConnection);
    EXPECT_EQ(server.requests("TellResult").size(), 1u);
}

TEST_F(LobbyConnection, AStopFromTheUiThreadEndsAStartBlockedInTheSignIn) {
    signIn();
    server.setSilent(true);
    auto result = std::make_shared<std::atomic<int>>(-100);
    worker->post([result] { *result = GLS::getInstance()->start(); });
    // The start reads the user's data on the UI thread first.
    ASSERT_TRUE(pumpUntil([&] { return hellos() == 1; }));
    // Ended by the stop, not by the sign-in's ten seconds (which would read
    // as a time-out).
    const auto t0 = Clock::now();
    gls->stop();
    ASSERT_TRUE(pumpUntil([&] { return *result != -100; }));
    EXPECT_EQ(*result, Tarnix::GlsResult_Stopped);
    EXPECT_LT(Clock::now() - t0, 5000ms);
    EXPECT_FALSE(gls->isConnected());
    // The same object starts again once the lobby answers.
    server.setSilent(false);
    EXPECT_EQ(startOnWorker(), 0);
    EXPECT_TRUE(gls->isConnected());
}

TEST_F(LobbyConnection, ADroppedLobbyIsReconnectedOnceAfterItsPause) {
    connect();
    ASSERT_TRUE(server.drop(kAccount));
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_Disconnected));
    EXPECT_FALSE(gls->isConnected());
    ASSERT_EQ(timeline.pending(), 1u);
    const int delay = timeline.delays().back();
    EXPECT_GE(delay, GLS::kRetryMinMs);
    EXPECT_LE(delay, GLS::kRetryMaxMs);

    timeline.advance(delay / 1000.0 - 0.5);
    drainWorker();
    EXPECT_EQ(hellos(), 1u) << "not before the pause is over";
    timeline.advance(0.5);
    ASSERT_TRUE(pumpUntilToast("已重新连接到游戏大厅"));
    EXPECT_EQ(hellos(), 2u);
    EXPECT_TRUE(gls->isConnected());
    EXPECT_EQ(eventCount(Tarnix::GlsEvent_Disconnected), 1u);
    drainWorker();
    EXPECT_EQ(timeline.pending(), 0u) << "a successful attempt ends the loop";
    EXPECT_EQ(gls->requestRunningGame(), 0);
}

// A lobby that stays away is said once: the retries that follow go on quietly.
TEST_F(LobbyConnection, ALobbyThatStaysDownIsTriedOncePerPause) {
    signIn();
    server.setSignInRefusal(100000005);
    // Right after the glue was made, attempts are held back and not rescheduled.
    EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
    drainWorker();
    EXPECT_EQ(hellos(), 0u);
    EXPECT_EQ(timeline.pending(), 0u);

    passTheFirstGap();
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // However many callers find the lobby down, one attempt is under way.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
            EXPECT_FALSE(gls->isConnected());
        }
        if (round > 1) timeline.advance(GLS::kRetryMaxMs / 1000.0);
        ASSERT_TRUE(pumpUntil([&] { return hellos() == round && timeline.pending() == 1u; }));
        if (round == 1) {
            ASSERT_TRUE(pumpUntilToast("游戏大厅连接失败，稍后自动重试(100000005)"));
        } else {
            pump.frames(5);
            EXPECT_TRUE(toasts().empty()) << "the outage was told at its first attempt";
        }
        clearScreen();
        drainWorker();
        EXPECT_EQ(hellos(), round);
        EXPECT_EQ(timeline.pending(), 1u);
        // Shortly after an attempt nothing more is tried.
        timeline.advance(GLS::kAttemptGapSeconds - 0.5);
        gls->isConnected();
        drainWorker();
        EXPECT_EQ(hellos(), round);
    }
    for (int delay : timeline.delays()) {
        EXPECT_GE(delay, GLS::kRetryMinMs);
        EXPECT_LE(delay, GLS::kRetryMaxMs);
    }
    EXPECT_EQ(timeline.delays().size(), 3u);

    // The lobby is back: the next attempt connects and the loop ends.
    server.setSignInRefusal(0);
    timeline.advance(GLS::kRetryMaxMs / 1000.0);
    ASSERT_TRUE(pumpUntilToast("已重新连接到游戏大厅"));
    EXPECT_TRUE(gls->isConnected());
    drainWorker();
    EXPECT_EQ(timeline.pending(), 0u);
}

// The service stopped and started again on the same address: the glue finds
// it by itself, saying the outage once and the return once.
TEST_F(LobbyConnection, ALobbyStartedAgainOnItsPortIsFoundAgain) {
    connect();
    const int port = server.port();
    server.stop();
    ASSERT_TRUE(pumpUntilEvents(Tarnix::GlsEvent_Disconnected));
    for (int retry = 0; retry < 3; ++retry) {
        timeline.advance(GLS::kRetryMaxMs / 1000.0);
        drainWorker();
        pump.frames(3);
    }
    EXPECT_FALSE(gls->isConnected());
    drainWorker();
    pump.frames(3);
    const std::vector<std::string> told = toasts();
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& t) { return t.rfind("游戏大厅连接失败", 0) == 0; }),
              1)
        << "one word of the outage, whatever the number of retries";
    clearScreen();

    lobbytest::LobbyTestServer::Options options;
    options.port = port;
    lobbytest::LobbyTestServer again(options);
    std::string error;
    ASSERT_TRUE(again.start(&error)) << error;
    timeline.advance(GLS::kRetryMaxMs / 1000.0);
    ASSERT_TRUE(pumpUntilToast("已重新连接到游戏大厅"));
    EXPECT_TRUE(gls->isConnected());
    EXPECT_TRUE(again.waitForSignedIn(1, cocos2d::testing::kPatience));
    EXPECT_EQ(gls->requestRunningGame(), 0);
    gls->stop();
}

TEST_F(LobbyConnection, NobodySignedInMeansNoAttempt) {
    struct Case {
        const char* what;
        int account;
        const char* token;
    };
    const Case cases[] = {{"no account", -1, webapi_test::kToken}, {"no token", kAccount, ""}};
    passTheFirstGap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MyUser::setAccountId(c.account);
        UserProfile::getInstance()->setAccountLoginToken(c.token);
        Global::setGlsHost("127.0.0.1");
        Global::setGlsPort(server.port());
        EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(pumpUntil([&] { return timeline.pending() == 1u; }));
            timeline.advance(GLS::kRetryMaxMs / 1000.0);
        }
        ASSERT_TRUE(pumpUntil([&] { return timeline.pending() == 1u; }));
        EXPECT_EQ(hellos(), 0u);
        EXPECT_TRUE(toasts().empty());
    }
}

TEST_F(LobbyConnection, ShutdownDuringAReconnectEndsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(blockAReconnectInTheSignIn());
    const auto t0 = Clock::now();
    // The launch's order at shutdown: the lobby, then the worker, then the glue.
    GLS::shutdownInstance();
    worker.reset();
    GLS::destroyInstance();
    EXPECT_LT(Clock::now() - t0, 3000ms);
    EXPECT_TRUE(toasts().empty());
}

// The glue can go without a shutdown first (a test's end, the statics of a
// process that returns from main while the worker still runs): a reconnect
// blocked in the sign-in on the worker is waited for, and what of the glue
// the worker and the timeline still hold runs nothing of it after.
TEST_F(LobbyConnection, AGlueThatGoesWhileAReconnectRunsWaitsForItAndLeavesNothingToRun) {
    ASSERT_NO_FATAL_FAILURE(blockAReconnectInTheSignIn());
    GLS::destroyInstance();
    gls = nullptr;
    // The retry the failed attempt planned, and whatever else waits.
    timeline.advance(GLS::kRetryMaxMs / 1000.0);
    ASSERT_NO_FATAL_FAILURE(drainWorker());
    EXPECT_EQ(hellos(), 1u);
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
