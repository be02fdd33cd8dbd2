// How long the game's mouse and the team voice take, on 127.0.0.1:
//
//   BM_CursorToServer  the mouse's motion from the moment the view has it to
//                      the TLS record of its position handed to the kernel
//                      (sent: the client's own part), to that write's
//                      return (wire) and to the test game server's arrival
//                      of that position (server: as it comes off the
//                      connection, before the server parses it), through
//                      the game's cursor and the
//                      game layer as a game runs them, at 30 and 60 engine
//                      frames per second, the motion somewhere within a
//                      frame; beside it, in the same run and at the same pace,
//                      a key sent through the game layer (the interface's key
//                      command: its press timed), and a bare eventfd hand-off
//                      to a polling thread, the floor under the server's
//                      wake for any input
//   BM_VoiceDelay      a burst of tone pushed into one engine's capture to
//                      its first sound in another engine's playback, through
//                      the test voice server: the 20 ms frame, Opus, the
//                      relay and the decode (both sides keep the clock's pace)
//
// Latencies are counters in microseconds (p50, p99), with the mouse's ratios
// to the key's and to the hand-off's (the server's arrival and the client's
// own part); the label names the machine's load.
#include "core/Global.h"
#include "core/UiThread.h"
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "game/GameLayer.h"
#include "game/VirtualCursor_Win32.h"
#include "gameserver/GameServer.h"
#include "lobby/GameSceneParam.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceServer.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/CCGLView.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Frame.h"
#include "testing/FramePump.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <dlfcn.h>

using bench::Clock;
using bench::nowUs;
using bench::percentile;

namespace {

// When the client's TLS records of input left: the moment each record
// carrying a cursor position or a key press was handed to the kernel (the
// client's own part of the road ends there: on 127.0.0.1 the send itself
// carries the segment to the server's socket and wakes its reader, and may
// give that reader the core) and the moment its write returned.
struct Wire {
    std::atomic<bool> watching{false};
    std::mutex mutex;
    std::vector<std::int64_t> positions, positionsSent;
    std::vector<std::int64_t> presses, pressesSent;
};
Wire wire;
// What the calling thread's SSL_write carries, for its send.
thread_local bool t_writingPosition = false;
thread_local bool t_writingPress = false;

// Whether one of the input frames in a record's plaintext starts with `text`.
bool carries(const unsigned char* bytes, std::size_t length, std::string_view text) {
    std::size_t at = 0;
    while (at + Tarnix::transport::kFrameHeaderSize <= length) {
        const std::size_t size = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                                 (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        const int type = (bytes[at + 4] << 8) | bytes[at + 5];
        const std::size_t payload = size >= 2 ? size - 2 : 0;
        const std::size_t begin = at + Tarnix::transport::kFrameHeaderSize;
        if (type == Tarnix::gs::kInput && begin + text.size() <= length &&
            std::memcmp(bytes + begin, text.data(), text.size()) == 0) {
            return true;
        }
        at = begin + payload;
    }
    return false;
}

} // namespace

extern "C" int SSL_write(SSL* ssl, const void* buffer, int length) {
    using Write = int (*)(SSL*, const void*, int);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "SSL_write"));
    const bool watching = wire.watching.load(std::memory_order_relaxed) && length > 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const auto size = static_cast<std::size_t>(length);
    const bool position = watching && carries(bytes, size, R"({"kind":"cursor_pos")");
    const bool press = watching && carries(bytes, size, R"({"kind":"key","key":87,"action":2)");
    t_writingPosition = position;
    t_writingPress = press;
    const int written = real(ssl, buffer, length);
    t_writingPosition = t_writingPress = false;
    if (written > 0 && (position || press)) {
        const std::int64_t at = nowUs();
        std::lock_guard<std::mutex> lock(wire.mutex);
        if (position) wire.positions.push_back(at);
        if (press) wire.presses.push_back(at);
    }
    return written;
}

// The record's bytes handed to the kernel: the first send of a watched write.
extern "C" ssize_t send(int fd, const void* buffer, std::size_t length, int flags) {
    using Send = ssize_t (*)(int, const void*, std::size_t, int);
    static const auto real = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "send"));
    if (t_writingPosition || t_writingPress) {
        const std::int64_t at = nowUs();
        std::lock_guard<std::mutex> lock(wire.mutex);
        if (t_writingPosition) wire.positionsSent.push_back(at);
        if (t_writingPress) wire.pressesSent.push_back(at);
        t_writingPosition = t_writingPress = false;
    }
    return real(fd, buffer, length, flags);
}

namespace {

// Whether an input the server recorded is of the kind (and, when given,
// the key action).
bool isInput(const zerva_test::RecordedInput& input, const char* kind, int action) {
    return input.event["kind"].asString() == kind && (action == 0 || input.event["action"].asInt() == action);
}

std::size_t countOf(const std::vector<zerva_test::RecordedInput>& inputs, const char* kind, int action = 0) {
    return static_cast<std::size_t>(std::count_if(inputs.begin(), inputs.end(), [&](const auto& input) {
        return isInput(input, kind, action);
    }));
}

// Microseconds from each moment to the matching arrival, in order.
std::vector<double> delaysTo(const std::vector<std::int64_t>& arrivals, const std::vector<std::int64_t>& at) {
    std::vector<double> delays;
    for (std::size_t i = 0; i < at.size() && i < arrivals.size(); ++i) {
        delays.push_back(static_cast<double>(arrivals[i] - at[i]));
    }
    return delays;
}

// The same to the server's arrivals of a kind (the `skip` inputs of the
// kind that came before are passed over).
std::vector<double> delaysTo(const std::vector<zerva_test::RecordedInput>& inputs, const char* kind, int action,
                             std::size_t skip, const std::vector<std::int64_t>& at) {
    std::vector<std::int64_t> arrivals;
    for (const auto& input : inputs) {
        if (!isInput(input, kind, action)) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        arrivals.push_back(input.receivedUs);
    }
    return delaysTo(arrivals, at);
}

double ratio(double a, double b) { return a > 0 && b > 0 ? a / b : -1; }

void BM_CursorToServer(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    zerva_test::GameServer server;
    if (!server.start()) {
        state.SkipWithError("no game server");
        return;
    }
    cocos2d::testing::FramePump pump(1.0f / static_cast<float>(fps));
    auto* director = cocos2d::Director::getInstance();
    auto* scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    pump.frames(1);
    // A keyboard-and-mouse game as the pre-start chain leaves it.
    GameStartInfo info;
    info.desc.address = "127.0.0.1";
    info.desc.tcpPort = server.port();
    info.desc.tlsCaFile = zerva_test::GameServer::caFile();
    info.desc.loginToken = "bench";
    info.desc.width = 1280;
    info.desc.height = 720;
    info.desc.fps = 30;
    info.desc.bitrate = 2000;
    info.desc.videoDecodeFormat = 1;
    info.desc.gameMode = 2;
    info.controller = 2;
    GameLayer* layer = GameLayer::create(&info);
    scene->addChild(layer);
    if (!pump.runUntil([] { return Global::getGameState() == 2; }, std::chrono::seconds(10))) {
        layer->removeFromParent();
        pump.frames(1);
        state.SkipWithError("the game did not start");
        return;
    }
    auto* cursor = VirtualCursor_Win32::create();
    cursor->setGameResolution(1280, 720);
    scene->addChild(cursor, 100);
    pump.frames(1);
    const auto frame = std::chrono::microseconds(1000000 / fps);
    std::vector<std::int64_t> movedAt, keyAt;
    const auto before = server.inputs();
    const std::size_t positionsBefore = countOf(before, "cursor_pos");
    // Each key command sends a press and a release; the press is timed.
    const std::size_t pressesBefore = countOf(before, "key", Tarnix::Action_Press);
    {
        std::lock_guard<std::mutex> lock(wire.mutex);
        wire.positions.clear();
        wire.positionsSent.clear();
        wire.presses.clear();
        wire.pressesSent.clear();
    }
    wire.watching = true;
    auto nextFrame = Clock::now() + frame;
    std::uint64_t step = 0;
    bench::HandOff handOff;
    std::vector<double> handOffs;
    for (auto _ : state) {
        // The input comes somewhere within the frame, as a hand's does; the
        // mouse and the key take turns, so each finds the road as idle as
        // the other does.
        const auto inputAt = Clock::now() + frame * static_cast<int>((step * 7919) % 97) / 97;
        while (Clock::now() < inputAt) std::this_thread::yield();
        // Taken before the input: it may be on the server before the call returns.
        if (step % 2 == 0) {
            movedAt.push_back(nowUs());
            director->getOpenGLView()->addRelativeMotion(step % 4 ? 1 : -1, 0);
        } else {
            std::vector<int> key{static_cast<int>(cocos2d::EventKeyboard::KeyCode::KEY_W)};
            keyAt.push_back(nowUs());
            ui_thread::dispatch(GameEvents::kCommandEvent,
                                ZervaEventData::createWithPayload(GameEvents::kSendKeyCode, key));
        }
        while (Clock::now() < nextFrame) std::this_thread::yield();
        pump.frames(1);
        handOffs.push_back(handOff.once());
        nextFrame += frame;
        ++step;
    }
    server.waitFor(
        [&] {
            const auto inputs = server.inputs();
            return countOf(inputs, "cursor_pos") >= positionsBefore + movedAt.size() &&
                   countOf(inputs, "key", Tarnix::Action_Press) >= pressesBefore + keyAt.size();
        },
        std::chrono::seconds(5));
    wire.watching = false;
    const auto inputs = server.inputs();
    const std::vector<double> mouse = delaysTo(inputs, "cursor_pos", 0, positionsBefore, movedAt);
    const std::vector<double> key = delaysTo(inputs, "key", Tarnix::Action_Press, pressesBefore, keyAt);
    std::vector<double> mouseWire, keyWire, mouseSent, keySent;
    {
        std::lock_guard<std::mutex> lock(wire.mutex);
        mouseWire = delaysTo(wire.positions, movedAt);
        keyWire = delaysTo(wire.presses, keyAt);
        mouseSent = delaysTo(wire.positionsSent, movedAt);
        keySent = delaysTo(wire.pressesSent, keyAt);
    }
    cursor->removeFromParent();
    layer->removeFromParent();
    pump.frames(1);
    const double mouse50 = percentile(mouse, 0.5), mouse99 = percentile(mouse, 0.99);
    const double key50 = percentile(key, 0.5), key99 = percentile(key, 0.99);
    const double hand50 = percentile(handOffs, 0.5), hand99 = percentile(handOffs, 0.99);
    state.counters["mouse_server_p50_us"] = mouse50;
    state.counters["mouse_server_p99_us"] = mouse99;
    state.counters["mouse_wire_p50_us"] = percentile(mouseWire, 0.5);
    state.counters["mouse_wire_p99_us"] = percentile(mouseWire, 0.99);
    state.counters["mouse_sent_p50_us"] = percentile(mouseSent, 0.5);
    state.counters["mouse_sent_p99_us"] = percentile(mouseSent, 0.99);
    state.counters["key_server_p50_us"] = key50;
    state.counters["key_server_p99_us"] = key99;
    state.counters["key_wire_p50_us"] = percentile(keyWire, 0.5);
    state.counters["key_wire_p99_us"] = percentile(keyWire, 0.99);
    state.counters["key_sent_p50_us"] = percentile(keySent, 0.5);
    state.counters["key_sent_p99_us"] = percentile(keySent, 0.99);
    state.counters["handoff_p50_us"] = hand50;
    state.counters["handoff_p99_us"] = hand99;
    state.counters["mouse_per_key_p50"] = ratio(mouse50, key50);
    state.counters["mouse_per_key_p99"] = ratio(mouse99, key99);
    state.counters["mouse_per_handoff_p50"] = ratio(mouse50, hand50);
    state.counters["mouse_per_handoff_p99"] = ratio(mouse99, hand99);
    // The client's own part against the same floor: what is left of the
    // road once the record is in the kernel is the kernel's and the server's.
    state.counters["mouse_sent_per_handoff_p50"] = ratio(percentile(mouseSent, 0.5), hand50);
    state.counters["mouse_sent_per_handoff_p99"] = ratio(percentile(mouseSent, 0.99), hand99);
    state.SetLabel(std::to_string(fps) + " frames per second, " + bench::machineLoad());
}
BENCHMARK(BM_CursorToServer)->Arg(30)->Arg(60)->Iterations(240)->Unit(benchmark::kMillisecond)->UseRealTime();

struct Joined : gcloud_voice::IGCloudVoiceNotify {
    bool joined = false;
    void OnJoinRoom(gcloud_voice::GCloudVoiceCompleteCode code, const char*, int) override {
        joined = code == gcloud_voice::GV_ON_JOINROOM_SUCC;
    }
    void OnStatusUpdate(gcloud_voice::GCloudVoiceCompleteCode, const char*, int) override {}
    void OnQuitRoom(gcloud_voice::GCloudVoiceCompleteCode, const char*) override {}
};

bool joinRoom(gcloud_voice::GCloudVoiceEngine& engine, Joined& heard, const zerva_test::VoiceServer& server,
              const char* openId) {
    engine.setAudioDevices(gcloud_voice::AudioDevices::External);
    engine.SetAppInfo("1000000002", "bench", openId);
    engine.Init();
    engine.SetNotify(&heard);
    engine.SetServerInfo(server.address().c_str(), zerva_test::VoiceServer::caFile().c_str());
    if (engine.JoinTeamRoom("1", 5000) != 0) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!heard.joined && Clock::now() < deadline) {
        engine.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return heard.joined;
}

void BM_VoiceDelay(benchmark::State& state) {
    zerva_test::VoiceServer server;
    if (!server.start()) {
        state.SkipWithError("no voice server");
        return;
    }
    gcloud_voice::GCloudVoiceEngine speaker, listener;
    Joined speakerHeard, listenerHeard;
    if (!joinRoom(speaker, speakerHeard, server, "a") || !joinRoom(listener, listenerHeard, server, "b")) {
        state.SkipWithError("the room was not joined");
        return;
    }
    speaker.OpenMic();
    listener.OpenSpeaker();
    // Both sides move at the pace of the clock, as sound cards do: each
    // step pushes and pulls the samples of the time that passed.
    constexpr int kMaxStep = 4800;
    std::vector<std::int16_t> silence(kMaxStep, 0), played(kMaxStep);
    std::vector<std::int16_t> burst(gcloud_voice::GCloudVoiceEngine::kFrameSamples * 2);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        burst[i] = static_cast<std::int16_t>(12000.0 * std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
    }
    std::int64_t last = nowUs();
    double owed = 0;
    int burstAt = static_cast<int>(burst.size());
    // One step of the clock; true when the listener played the burst.
    const auto step = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::int64_t now = nowUs();
        owed += static_cast<double>(now - last) * 48000.0 / 1e6;
        last = now;
        const int samples = std::min(kMaxStep, static_cast<int>(owed));
        owed -= samples;
        // The burst takes the place of silence: a microphone never gives
        // more than the time that passed.
        const int spoken = std::min(samples, static_cast<int>(burst.size()) - burstAt);
        if (spoken > 0) speaker.pushCaptured(burst.data() + burstAt, spoken);
        burstAt += std::max(spoken, 0);
        if (samples > spoken) speaker.pushCaptured(silence.data(), samples - std::max(spoken, 0));
        listener.pullPlayback(played.data(), samples);
        return std::any_of(played.begin(), played.begin() + samples, [](std::int16_t s) { return std::abs(s) > 2000; });
    };
    std::vector<double> delays;
    for (auto _ : state) {
        // Quiet first, so the last burst's tail is gone.
        const auto quietUntil = Clock::now() + std::chrono::milliseconds(200);
        while (Clock::now() < quietUntil) step();
        const std::int64_t spokenAt = nowUs();
        burstAt = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(2);
        bool heard = false;
        while (!heard && Clock::now() < deadline) heard = step();
        if (heard) delays.push_back(static_cast<double>(nowUs() - spokenAt));
    }
    speaker.QuitRoom("1", 1000);
    listener.QuitRoom("1", 1000);
    state.counters["playback_p50_us"] = percentile(delays, 0.5);
    state.counters["playback_p99_us"] = percentile(delays, 0.99);
}
BENCHMARK(BM_VoiceDelay)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
