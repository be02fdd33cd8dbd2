/*
 * Puts a recording relay between each client and its test server, and checks that a secret handed
 * to the client cannot be found in the bytes the relay captured. Each test starts the server,
 * builds the tap on the server's port, points the client at the tap's port with the server's CA
 * file, and runs one login. Proof that the exchange worked comes before the search, since a secret
 * that was never sent would be absent from the capture too.
 */
#include "ImTestServer.h"
#include "LobbyTestServer.h"
#include "testing/Patience.h"
#include "gameserver/GameServer.h"
#include "http/HttpTestServer.h"
#include "wiretap/WireTap.h"

#include "api/records/calls_signin.h"
#include "api_support/WebApiTestSupport.h"
#include "core/MD5.h"
#include "core/UserProfile.h"
#include "net/HttpSettings.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tim/TimClient.h"

#include <json/writer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

using namespace std::chrono_literals;

namespace {

// Something the client must have sent (the server saw it) that the relay in
// between never saw.
void expectHiddenOnTheWire(const wiretap::WireTap& tap, const std::string& secret) {
    const std::string wire = tap.captured();
    // An empty capture would pass the search below, so a client that went round the relay has to
    // fail here.
    EXPECT_GT(wire.size(), 200u) << "nothing crossed the relay";
    EXPECT_EQ(wire.find(secret), std::string::npos) << secret << " crossed the wire in the clear";
}

std::string text(const Json::Value& value) { return Json::FastWriter().write(value); }

class NoLobbyEvents : public Tarnix::I_GlsNotify {
public:
    void notify(int, void*) override {}
};

class NoStreamEvents : public Tarnix::I_GsNotify {
public:
    void notify(int, void*) override {}
};

TEST(Wire, TheMessagingSignatureNeverTravelsInTheClear) {
    ImTestServer server;
    wiretap::WireTap tap(server.port());
    tim::Client client;
    ASSERT_EQ(client.init("127.0.0.1", tap.port(), {ImTestServer::caFile()}), 0);
    std::mutex mutex;
    std::condition_variable answered;
    // Stands for no answer yet. The wait tests this value and not just the signal, so an answer
    // that arrives before the wait begins is not missed.
    int code = -100;
    client.login("1001", "SIG-SECRET-1001", [&](int c, const std::string&) {
        std::lock_guard<std::mutex> lock(mutex);
        code = c;
        answered.notify_all();
    });
    std::unique_lock<std::mutex> lock(mutex);
    ASSERT_TRUE(answered.wait_for(lock, 5s, [&] { return code != -100; }));
    EXPECT_EQ(code, 0); // the server read the signature
    expectHiddenOnTheWire(tap, "SIG-SECRET-1001");
}

TEST(Wire, TheLobbyLoginTokenNeverTravelsInTheClear) {
    lobbytest::LobbyTestServer lobby;
    ASSERT_TRUE(lobby.start());
    wiretap::WireTap tap(lobby.port());
    Tarnix::GlsConnect connect;
    Tarnix::GlsConnect::Description who;
    who.lobbyHost = "127.0.0.1";
    who.lobbyPort = tap.port();
    who.tlsCaFile = lobbytest::LobbyTestServer::caFile();
    who.accountId = 42;
    who.deviceId = "device-42";
    who.loginToken = "LOBBY-TOKEN-SECRET";
    NoLobbyEvents events;
    ASSERT_EQ(connect.Start(who, &events, 3000), 0);
    ASSERT_FALSE(lobby.requests("Hello").empty());
    // Searches the arguments as one JSON text, so it does not matter which field carries the
    // token.
    EXPECT_NE(text(lobby.requests("Hello")[0].args).find("LOBBY-TOKEN-SECRET"), std::string::npos);
    connect.Stop();
    expectHiddenOnTheWire(tap, "LOBBY-TOKEN-SECRET");
}

TEST(Wire, TheGameServerTokensNeverTravelInTheClear) {
    zerva_test::GameServer game;
    std::string error;
    // Loads every clip and the tone before it listens, so a missing media file ends the test here
    // with its path in the error. It also sets the port, which is why the tap comes after it.
    ASSERT_TRUE(game.start(&error)) << error;
    wiretap::WireTap tap(game.port());
    Tarnix::GsConnect stream;
    Tarnix::GsConnect::Description d;
    d.address = "127.0.0.1";
    d.tcpPort = tap.port();
    d.tlsCaFile = zerva_test::GameServer::caFile();
    d.accountId = 42;
    d.loginToken = "GS-TOKEN-SECRET";
    d.operatorToken = "OPERATOR-TOKEN-SECRET";
    NoStreamEvents events;
    const auto result = stream.Start(d, &events, 5000);
    ASSERT_EQ(result.s_Code, 0) << result.s_Desc;
    // The server stores the hello before it wakes the thread that answers it, so the description
    // is already there when a start has been accepted.
    EXPECT_EQ(game.description()["loginToken"].asString(), "GS-TOKEN-SECRET");
    stream.Stop(true);
    expectHiddenOnTheWire(tap, "GS-TOKEN-SECRET");
    expectHiddenOnTheWire(tap, "OPERATOR-TOKEN-SECRET");
}

// The sign-in's password digest goes to the web API in the query: over
// https only, so the relay sees none of it.
TEST(Wire, ThePasswordDigestNeverTravelsInTheClear) {
    ASSERT_FALSE(webapi_test::scratchRoot().empty());
    testserver::HttpTestServer api(testserver::HttpTestServer::Transport::Tls);
    api.setReply("/api.php", testserver::HttpTestReply::text(200, R"({"ret":0,"msg":"ok"})"));
    ASSERT_TRUE(api.start());
    wiretap::WireTap tap(api.port());
    cocos2d::testing::FramePump pump;
    HttpSettings::setCaFile(api.caFile());
    UserProfile::getInstance()->setOptionWebURL("https://127.0.0.1:" + std::to_string(tap.port()));
    // Hexadecimal digits pass through URL encoding unchanged, so the same text can be searched for
    // in the request target and in the capture.
    const std::string digest = MD5::hexDigest("password-secret");
    ptc::user_login::request request;
    request.set_m("User");
    request.set_a("login");
    request.set_username("player");
    request.set_password(digest);
    webapi_test::Outcome<ptc::user_login::response> outcome;
    ptc::user_login::send(request, outcome.callback(), HTTP_REQUEST_TIMEOUT);
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (!outcome.called && std::chrono::steady_clock::now() < deadline) pump.frames(1);
    ASSERT_TRUE(outcome.called);
    EXPECT_EQ(outcome.code, 0);
    ASSERT_EQ(api.requests().size(), 1u);
    EXPECT_NE(api.requests()[0].target.find(digest), std::string::npos);
    expectHiddenOnTheWire(tap, digest);
    // These settings are process-wide, so they are reset for later tests: otherwise the web URL
    // would still name this tap's port and the CA file this server's.
    HttpWorker::destroyInstance();
    UserProfile::destroyInstance();
    HttpSettings::setCaFile("");
}

} // namespace
