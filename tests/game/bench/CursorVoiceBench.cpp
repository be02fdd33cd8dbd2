// How long the game's mouse and the team voice take, on 127.0.0.1:
//
//   BM_CursorToServer  the mouse's motion from the moment the view has it to
//                      the test game server's arrival of the cursor position,
//                      at 30 and 60 engine frames per second: the wait for
//                      the next frame (which reads the motion) and the road
//                      from the cursor's command through the connection
//   BM_VoiceDelay      a burst of tone pushed into one engine's capture to
//                      its first sound in another engine's playback, through
//                      the test voice server: the 20 ms frame, Opus, the
//                      relay and the decode (both sides keep the clock's pace)
//
// Latencies are counters in microseconds (p50, p99), the mouse's beside a
// bare eventfd hand-off to a polling thread in the same run; the label names
// the machine's load.
#include "core/ZervaEventData.h"
#include "game/GameCommands.h"
#include "game/VirtualCursor_Win32.h"
#include "gameserver/GameServer.h"
#include "voice/GCloudVoice.h"
#include "voice/VoiceServer.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "platform/CCGLView.h"
#include "tarnix/gs/GsConnect.h"
#include "testing/FramePump.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

using bench::Clock;
using bench::nowUs;
using bench::percentile;

namespace {

class NoNotify : public Tarnix::I_GsNotify {
public:
    void notify(int, void*) override {}
};

void BM_CursorToServer(benchmark::State& state) {
    const int fps = static_cast<int>(state.range(0));
    zerva_test::GameServer server;
    if (!server.start()) {
        state.SkipWithError("no game server");
        return;
    }
    NoNotify quiet;
    Tarnix::GsConnect connection;
    Tarnix::GsConnect::Description desc;
    desc.address = "127.0.0.1";
    desc.tcpPort = server.port();
    desc.tlsCaFile = zerva_test::GameServer::caFile();
    desc.loginToken = "bench";
    desc.videoDecodeFormat = 1;
    if (connection.Start(desc, &quiet, 5000).s_Code != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    cocos2d::testing::FramePump pump(1.0f / static_cast<float>(fps));
    auto* director = cocos2d::Director::getInstance();
    auto* scene = cocos2d::Scene::create();
    director->runWithScene(scene);
    pump.frames(1);
    // The game layer's forwarding of the absolute position, as it is.
    auto* forward = director->getEventDispatcher()->addCustomEventListener(
        GameEvents::kCommandEvent, [&](cocos2d::EventCustom* e) {
            auto* data = static_cast<ZervaEventData*>(e->getUserData());
            if (!data || data->key != GameEvents::kMouseAbsolute) return;
            const GameMouseVector* at = data->payload<GameMouseVector>();
            if (at) connection.SendCursorPos(static_cast<int>(at->x), static_cast<int>(at->y), static_cast<int>(at->z));
        });
    auto* cursor = VirtualCursor_Win32::create();
    cursor->setGameResolution(1280, 720);
    scene->addChild(cursor, 100);
    const auto frame = std::chrono::microseconds(1000000 / fps);
    std::vector<std::int64_t> movedAt;
    const std::size_t before = server.inputs().size();
    auto nextFrame = Clock::now() + frame;
    std::uint64_t step = 0;
    bench::HandOff handOff;
    std::vector<double> handOffs;
    for (auto _ : state) {
        // The motion comes somewhere within the frame, as a hand's does.
        const auto moveAt = Clock::now() + frame * static_cast<int>((step * 7919) % 97) / 97;
        while (Clock::now() < moveAt) std::this_thread::yield();
        // Taken before the motion: it may be on the server before the call returns.
        movedAt.push_back(nowUs());
        director->getOpenGLView()->addRelativeMotion(step % 2 ? 1 : -1, 0);
        while (Clock::now() < nextFrame) std::this_thread::yield();
        pump.frames(1);
        handOffs.push_back(handOff.once());
        nextFrame += frame;
        ++step;
    }
    server.waitFor([&] { return server.inputs().size() >= before + movedAt.size(); }, std::chrono::seconds(5));
    const auto inputs = server.inputs();
    std::vector<double> delays;
    for (std::size_t i = 0; i < movedAt.size() && before + i < inputs.size(); ++i) {
        delays.push_back(static_cast<double>(inputs[before + i].receivedUs - movedAt[i]));
    }
    cursor->removeFromParent();
    director->getEventDispatcher()->removeEventListener(forward);
    connection.Stop(true);
    state.counters["server_p50_us"] = percentile(delays, 0.5);
    state.counters["server_p99_us"] = percentile(delays, 0.99);
    state.counters["handoff_p50_us"] = percentile(handOffs, 0.5);
    state.counters["handoff_p99_us"] = percentile(handOffs, 0.99);
    state.SetLabel(std::to_string(fps) + " frames per second, " + bench::machineLoad());
}
BENCHMARK(BM_CursorToServer)->Arg(30)->Arg(60)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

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
