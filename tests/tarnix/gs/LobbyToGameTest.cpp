// The whole road of one game start without the interface: queue on the test
// lobby, take the game server it assigns, stream from it, report the result.
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "testing/Patience.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/GlsEvents.h"

#include "LobbyTestServer.h"
#include "gameserver/GameServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Queues a player on a test lobby, connects to the game server the lobby assigns, decodes its
// video and reports the result back. The lobby's callback copies the assignment under a lock, and
// the test thread waits on the condition until that copy is there. The copy, together with the
// player's sign-in details, fills the description of the stream connection. The renderer counts
// frames in an atomic, which the test polls against a deadline. Both servers have to be running
// before the clients start, because their ports go into the lobby's options and the clients'
// descriptions.
class AssignmentNotify : public Tarnix::I_GlsNotify {
public:
    void notify(int code, void* data) override {
        // The cast below fits this one event code only, so other codes, and an assignment without
        // data, leave before the lock is taken.
        if (code != Tarnix::GlsEvent_GameServerAssigned || !data) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied by value, so the waiting thread never reads through the pointer once notify has
        // returned.
        assigned_ = *static_cast<Tarnix::GlsConnectGSInfo*>(data);
        changed_.notify_all();
    }
    std::optional<Tarnix::GlsConnectGSInfo> wait(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate also covers an assignment that came before the wait: has_value() is then
        // true at once and nothing sleeps. After a timeout the optional comes back empty.
        changed_.wait_for(lock, timeout, [&] { return assigned_.has_value(); });
        return assigned_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Tarnix::GlsConnectGSInfo> assigned_;
};

class SilentGsNotify : public Tarnix::I_GsNotify {
public:
    void notify(int code, void*) override {
        if (code == Tarnix::GsNotify_Running) running = true;
    }
    std::atomic<bool> running{false};
};

class CountingRender : public Tarnix::I_VideoRender {
public:
    void render(const Tarnix::Video_DATA_OUT* frame) override {
        if (frame->width == 1280 && frame->height == 720) ++frames;
    }
    std::atomic<int> frames{0};
};

}  // namespace

TEST(LobbyToGame, QueuedPlayerStreamsFromTheAssignedGameServer) {
    zerva_test::GameServer game;
    std::string error;
    ASSERT_TRUE(game.start(&error)) << error;

    lobbytest::LobbyTestServer::Options options;
    options.autoAssignMs = 20;
    options.gsTcpPort = game.port();
    lobbytest::LobbyTestServer lobby(options);
    Tarnix::GlsRegionStatus east;
    east.regionId = 1;
    east.name = "East";
    lobby.addRegion(east);
    lobby.addGame(1001, "Space Racer", "racer");
    ASSERT_TRUE(lobby.start(&error)) << error;

    AssignmentNotify lobbyEvents;
    Tarnix::GlsConnect queue;
    Tarnix::GlsConnect::Description who;
    who.lobbyHost = "127.0.0.1";
    who.lobbyPort = lobby.port();
    who.tlsCaFile = lobbytest::LobbyTestServer::caFile();
    who.accountId = 42;
    who.nickname = "player42";
    who.deviceId = "device-42";
    who.loginToken = "token-42";
    ASSERT_EQ(queue.Start(who, &lobbyEvents, 3000), 0);
    ASSERT_EQ(queue.JoinQueue({1}, 1001, 0, Tarnix::Game_Mode(2), Tarnix::Game_Payment(1), Tarnix::Input_Device(0),
                              -1, -1, false, "", "", -1, "", -1, -1),
              0);
    const auto assigned = lobbyEvents.wait(5s);
    ASSERT_TRUE(assigned.has_value());
    EXPECT_EQ(assigned->tcpPort, game.port());

    SilentGsNotify gsEvents;
    CountingRender render;
    int decoderError = 0;
    Tarnix::FFMpegH264Decoder decoder(Tarnix::OutVideoType_RGBA, 2, decoderError);
    ASSERT_EQ(decoderError, 0);
    {
        // The inner scope destroys the stream before the decoder and the renderer, whose addresses
        // it is given through ResetDevices.
        Tarnix::GsConnect stream;
        Tarnix::GsConnect::Description d;
        d.address = assigned->gsAddress;
        d.tcpPort = assigned->tcpPort;
        d.tlsCaFile = zerva_test::GameServer::caFile();
        d.udpPort = assigned->udpPort;
        d.gameId = assigned->gameId;
        d.gameMode = assigned->gameMode;
        d.accountId = who.accountId;
        d.nickname = who.nickname;
        d.deviceId = who.deviceId;
        d.loginToken = who.loginToken;
        const auto result = stream.Start(d, &gsEvents, 5000);
        ASSERT_EQ(result.s_Code, 0) << result.s_Desc;
        EXPECT_EQ(queue.TellResult(assigned->regionId, assigned->roomId, Tarnix::ConnectGS_Started, 0), 0);
        stream.ResetDevices(&decoder);
        stream.ResetDevices(&render);
        stream.SwitchAVC(true, true, true);
        // The loop ends at 30 frames or at the deadline, and the expectation after it tells the
        // two apart.
        const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
        while (render.frames < 30 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
        EXPECT_GE(render.frames.load(), 30);
        stream.Stop(false);
    }
    EXPECT_EQ(game.description()["gameId"].asInt(), assigned->gameId);
    EXPECT_EQ(game.description()["accountId"].asInt(), 42);
    lobbytest::RequestLogEntry told;
    // TellResult returning 0 on the client does not show that the lobby has the report, so its log
    // is awaited before the queue connection is stopped.
    ASSERT_TRUE(lobby.waitForRequests("TellResult", 1, 2000ms, &told));
    queue.Stop();
}
