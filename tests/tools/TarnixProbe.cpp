// Probes the lobby and a game server without the engine and prints one JSON
// object of figures: sign-in and assignment times, stream start time, time to
// the first picture, pictures shown and dropped, frame rate, traffic, round
// trip and audio blocks.
//
//   tarnix_probe [--lobby HOST:PORT] [--gs HOST:PORT] [--codec h264|h265]
//                [--seconds N] [--fps N] [--ca FILE]
//
// Without --gs it starts the test game server in the process, and without
// --lobby the test lobby (which assigns that game server), so a bare run
// measures the whole road on 127.0.0.1.
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/lobby/GlsConnect.h"
#include "tarnix/lobby/GlsEvents.h"
#include "tarnix/transport/Json.h"

#include "LobbyTestServer.h"
#include "gameserver/GameServer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds with their fraction, on the steady clock, so a change of the system time during a
// run doesn't distort the figures.
double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Cuts at the last colon, so "::1:80" gives the host "::1" and port 80. A missing or non-numeric
// port reads as 0 through atoi and is refused. host and port may already be overwritten when this
// returns false.
bool splitAddress(const std::string& text, std::string& host, int& port) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    host = text.substr(0, colon);
    port = std::atoi(text.c_str() + colon + 1);
    return !host.empty() && port > 0 && port < 65536;
}

// Carries the assignment from the lobby's notification to main, which waits on changed with the
// same mutex.
class LobbyEvents : public Tarnix::I_GlsNotify {
public:
    void notify(int code, void* data) override {
        // Other notifications are dropped before the lock is taken, so data is cast only for the
        // code whose type is known here.
        if (code != Tarnix::GlsEvent_GameServerAssigned || !data) return;
        std::lock_guard<std::mutex> lock(mutex);
        // Copies the assignment, so main doesn't depend on how long the caller keeps data.
        assigned = *static_cast<Tarnix::GlsConnectGSInfo*>(data);
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Tarnix::GlsConnectGSInfo> assigned;
};

// Collects what the stream reports. Its fields are plain values, so readers take the mutex too.
class GameEvents : public Tarnix::I_GsNotify {
public:
    void notify(int code, void* data) override {
        std::lock_guard<std::mutex> lock(mutex);
        // Keeps the newest report alone, while statistics counts how many came. If that count is
        // 0, last holds nothing measured.
        if (code == Tarnix::GsNotify_Statistics) last = *static_cast<Tarnix::GsStreamStatistics*>(data);
        if (code == Tarnix::GsNotify_Statistics) ++statistics;
        // Stays empty unless a kick comes, which lets main tell "not kicked" from a reason of 0.
        if (code == Tarnix::GsNotify_Kicked) kicked = static_cast<Tarnix::GsKickInfo*>(data)->reason;
    }
    std::mutex mutex;
    Tarnix::GsStreamStatistics last;
    int statistics = 0;
    std::optional<int> kicked;
};

// Counts pictures in place of showing them. Atomics are enough here, as main reads single figures
// and needs no consistent set.
class Render : public Tarnix::I_VideoRender {
public:
    explicit Render(Clock::time_point since) : since_(since) {}
    void render(const Tarnix::Video_DATA_OUT*) override {
        // The old value of frames is tested, so exactly one call sees 0 and sets the time. Without
        // any picture firstMs stays at -1.
        if (frames++ == 0) firstMs = msSince(since_);
    }
    std::atomic<int> frames{0};
    std::atomic<double> firstMs{-1.0};

private:
    Clock::time_point since_;
};

class Player : public Tarnix::I_AudioPlayer {
public:
    void PauseAudio() override {}
    void ResumeAudio() override {}
    void PlayAudio(const Tarnix::Audio_DATA_OUT* block) override {
        // Counts blocks of the full size alone: a short or odd one would otherwise pass as audio
        // received.
        if (block->nDataLen == Tarnix::kAudioBlockBytes) ++blocks;
    }
    std::atomic<int> blocks{0};
};

}  // namespace

int main(int argc, char** argv) {
    std::string lobbyAddress, gsAddress, codecName = "h264";
    int seconds = 3, fps = 30;
    // The test servers' authority unless told otherwise: every connection
    // is TLS and verified.
    std::string caFile = lobbytest::LobbyTestServer::caFile();
    // Reads options in pairs. A last option without its value is ignored, and an unknown one is
    // skipped together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lobby")) lobbyAddress = argv[i + 1];
        else if (!std::strcmp(argv[i], "--gs")) gsAddress = argv[i + 1];
        else if (!std::strcmp(argv[i], "--codec")) codecName = argv[i + 1];
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--fps")) fps = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--ca")) caFile = argv[i + 1];
    }
    // Keeps the run between 1 and 600 seconds: "abc" reads as 0 and becomes 1, and 5000 becomes
    // 600. The lower bound also keeps the frame rate's divisor well above zero.
    seconds = std::max(1, std::min(seconds, 600));
    // Any codec name but "h265" means H.264, misspelt ones included.
    const bool h265 = codecName == "h265";
    Json::Value out(Json::objectValue);
    std::string error;

    // Declared ahead of the lobby and the stream, so it is destroyed after both.
    std::unique_ptr<zerva_test::GameServer> localGame;
    std::string gsHost = "127.0.0.1";
    int gsPort = 0;
    if (gsAddress.empty()) {
        localGame = std::make_unique<zerva_test::GameServer>();
        if (!localGame->start(&error)) {
            std::fprintf(stderr, "tarnix_probe: test game server: %s\n", error.c_str());
            return 2;
        }
        // The port is known once the server has started. The test lobby is given it further down,
        // so the game server has to come first.
        gsPort = localGame->port();
    } else if (!splitAddress(gsAddress, gsHost, gsPort)) {
        std::fprintf(stderr, "tarnix_probe: --gs wants HOST:PORT\n");
        return 2;
    }

    // Lobby: sign in, queue, wait for the assignment.
    std::unique_ptr<lobbytest::LobbyTestServer> localLobby;
    std::string lobbyHost = "127.0.0.1";
    int lobbyPort = 0;
    if (lobbyAddress.empty()) {
        lobbytest::LobbyTestServer::Options options;
        options.autoAssignMs = 20;
        // The test lobby hands out whatever game server was settled above, be it the local one or
        // that of --gs.
        options.gsAddress = gsHost;
        options.gsTcpPort = gsPort;
        localLobby = std::make_unique<lobbytest::LobbyTestServer>(options);
        Tarnix::GlsRegionStatus region;
        region.regionId = 1;
        region.name = "Local";
        localLobby->addRegion(region);
        // Region 1 and game 1001 must match the arguments of JoinQueue below. Both are registered
        // before the lobby starts.
        localLobby->addGame(1001, "Probe", "probe");
        if (!localLobby->start(&error)) {
            std::fprintf(stderr, "tarnix_probe: test lobby: %s\n", error.c_str());
            return 2;
        }
        lobbyPort = localLobby->port();
    } else if (!splitAddress(lobbyAddress, lobbyHost, lobbyPort)) {
        std::fprintf(stderr, "tarnix_probe: --lobby wants HOST:PORT\n");
        return 2;
    }
    LobbyEvents lobbyEvents;
    Tarnix::GlsConnect lobby;
    Tarnix::GlsConnect::Description who;
    who.lobbyHost = lobbyHost;
    who.lobbyPort = lobbyPort;
    who.tlsCaFile = caFile;
    who.accountId = 1;
    who.nickname = "probe";
    who.deviceId = "probe-device";
    who.loginToken = "probe-token";
    auto began = Clock::now();
    const int signIn = lobby.Start(who, &lobbyEvents, 5000);
    out["lobby"]["signInResult"] = signIn;
    out["lobby"]["signInMs"] = msSince(began);
    // A failed sign-in doesn't end the run: its result is in the figures, and the game server is
    // still tried.
    if (signIn == 0) {
        // Starts the clock anew, so assignMs covers the JoinQueue call and the wait but not the
        // sign-in.
        began = Clock::now();
        const int joined = lobby.JoinQueue({1}, 1001, 0, Tarnix::Game_Mode(2), Tarnix::Game_Payment(1),
                                           Tarnix::Input_Device(0), -1, -1, false, "", "", -1, "", -1, -1);
        out["lobby"]["joinResult"] = joined;
        std::unique_lock<std::mutex> lock(lobbyEvents.mutex);
        // The predicate is tested before sleeping, so an assignment that came before the lock was
        // taken isn't missed. After five seconds without one the run goes on, and assignMs is left
        // out of the output.
        lobbyEvents.changed.wait_for(lock, std::chrono::seconds(5), [&] { return lobbyEvents.assigned.has_value(); });
        if (lobbyEvents.assigned) {
            out["lobby"]["assignMs"] = msSince(began);
            // With a lobby of our own the assignment names the game server;
            // an explicit --gs wins.
            if (gsAddress.empty() || !localGame) {
                gsHost = lobbyEvents.assigned->gsAddress;
                gsPort = lobbyEvents.assigned->tcpPort;
            }
        }
    }

    // Game server: start, stream for the given time.
    GameEvents gameEvents;
    Player player;
    int decoderError = 0, audioError = 0;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> decoder;
    if (h265) decoder = std::make_unique<Tarnix::FFMpegH265Decoder>(Tarnix::OutVideoType_RGBA, 4, decoderError);
    else decoder = std::make_unique<Tarnix::FFMpegH264Decoder>(Tarnix::OutVideoType_RGBA, 4, decoderError);
    Tarnix::FFMpegAACDecoder audio(Tarnix::OutAudioType_PCM16, audioError);
    // Atomic because the decoder's error callback may run outside main's thread while the stream
    // plays.
    std::atomic<int> fatal{0};
    decoder->setDeocdeErrorCallback([&](int) { ++fatal; });
    // One starting point for both startMs and firstPictureMs, so the time to the first picture
    // includes connecting.
    began = Clock::now();
    Render render(began);
    {
        // The inner block destroys the stream before the decoders, player and render, to which it
        // is given bare pointers.
        Tarnix::GsConnect stream;
        Tarnix::GsConnect::Description d;
        d.address = gsHost;
        d.tcpPort = gsPort;
        d.tlsCaFile = caFile;
        d.fps = fps;
        d.videoDecodeFormat = h265 ? 2 : 1;
        d.accountId = who.accountId;
        d.nickname = who.nickname;
        d.deviceId = who.deviceId;
        d.loginToken = who.loginToken;
        const auto result = stream.Start(d, &gameEvents, 5000);
        out["game"]["startResult"] = result.s_Code;
        out["game"]["startText"] = result.s_Desc;
        out["game"]["startMs"] = msSince(began);
        if (result.s_Code == 0) {
            // The lobby is told of the start only if it made the assignment: without one there is
            // no region or room to name.
            if (signIn == 0 && lobbyEvents.assigned) {
                lobby.TellResult(lobbyEvents.assigned->regionId, lobbyEvents.assigned->roomId,
                                 Tarnix::ConnectGS_Started, 0);
            }
            // All four devices are handed over before SwitchAVC is called, so each has its
            // receiver by then.
            stream.ResetDevices(&audio);
            stream.ResetDevices(&player);
            stream.ResetDevices(decoder.get());
            stream.ResetDevices(&render);
            stream.SwitchAVC(true, true, true);
            const auto streamBegan = Clock::now();
            std::this_thread::sleep_for(std::chrono::seconds(seconds));
            // Taken before Stop, so the time spent stopping doesn't lower the rate. The measured
            // time is used and not the one asked for: 90 pictures in 3,006 ms give 29.94 a second.
            const double streamedMs = msSince(streamBegan);
            stream.Stop(false);
            out["game"]["firstPictureMs"] = render.firstMs.load();
            out["game"]["pictures"] = render.frames.load();
            out["game"]["picturesPerSecond"] = render.frames.load() * 1000.0 / streamedMs;
            out["game"]["audioBlocks"] = player.blocks.load();
            out["game"]["decoderGaveUp"] = fatal.load() > 0;
            // Unlike the atomics above, the statistics are a struct that notify overwrites as a
            // whole, so they are read under its mutex.
            std::lock_guard<std::mutex> lock(gameEvents.mutex);
            out["game"]["statistics"] = gameEvents.statistics;
            out["game"]["lastSecond"]["bytesReceived"] = gameEvents.last.bytesReceivedPerSecond;
            out["game"]["lastSecond"]["bytesSent"] = gameEvents.last.bytesSentPerSecond;
            out["game"]["lastSecond"]["roundTripMs"] = gameEvents.last.roundTripMs;
            out["game"]["lastSecond"]["framesShown"] = gameEvents.last.framesShown;
            out["game"]["lastSecond"]["framesDropped"] = gameEvents.last.framesDropped;
            // The total as the last report had it: pictures dropped after that report are not in
            // it.
            out["game"]["droppedTotal"] = gameEvents.last.framesDroppedTotal;
            if (gameEvents.kicked) out["game"]["endedWithReason"] = *gameEvents.kicked;
        }
    }
    lobby.Stop();
    std::printf("%s\n", Tarnix::transport::writeJson(out).c_str());
    // The exit status follows the game server's start alone: 0 if it worked, 1 if not, with the
    // figures printed in both cases. Wrong addresses and test servers that don't start have
    // returned 2 earlier, without any JSON.
    return out["game"]["startResult"].asInt() == 0 ? 0 : 1;
}
