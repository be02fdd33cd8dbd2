// Team voice against the test voice server: engines joining rooms, a tone
// spoken at one member heard at another (measured by a Goertzel filter on
// what the listener plays), the switches, refusals, drops and time-outs, and
// one run through SDL's disk driver for the device path.
#include "voice/GCloudVoice.h"
#include "testing/Patience.h"
#include "voice/VoiceProtocol.h"
#include "voice/VoiceServer.h"
#include "ToneShare.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace gcloud_voice;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = GCloudVoiceEngine::kSampleRate;
constexpr int kFrame = GCloudVoiceEngine::kFrameSamples;
constexpr const char* kAppKey = "00000000000000000000000000000002";

double toneShare(const std::vector<std::int16_t>& samples, double frequency) {
    return voice_test::toneShare(samples, frequency, kRate);
}

std::vector<std::int16_t> tone(int count, double frequency, int& phase) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (auto& sample : out) {
        sample = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * M_PI * frequency * phase++ / kRate));
    }
    return out;
}

struct Heard : IGCloudVoiceNotify {
    std::vector<int> joins, statuses, quits;
    std::vector<std::string> rooms;
    void OnJoinRoom(GCloudVoiceCompleteCode code, const char* room, int) override {
        joins.push_back(code);
        rooms.push_back(room);
    }
    void OnStatusUpdate(GCloudVoiceCompleteCode status, const char*, int) override { statuses.push_back(status); }
    void OnQuitRoom(GCloudVoiceCompleteCode code, const char*) override { quits.push_back(code); }
};

struct Member {
    GCloudVoiceEngine engine;
    Heard heard;
};

class VoiceEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
    }

    // An engine of the app with its open id, aimed at the test server.
    void prepare(Member& member, const std::string& openId, AudioDevices devices = AudioDevices::External) {
        member.engine.setAudioDevices(devices);
        ASSERT_EQ(member.engine.SetAppInfo("1000000002", kAppKey, openId.c_str()), GCLOUD_VOICE_SUCC);
        ASSERT_EQ(member.engine.Init(), GCLOUD_VOICE_SUCC);
        member.engine.SetNotify(&member.heard);
        ASSERT_EQ(member.engine.SetMode(RealTime), GCLOUD_VOICE_SUCC);
        ASSERT_EQ(member.engine.SetServerInfo(server.address().c_str(), zerva_test::VoiceServer::caFile().c_str()),
                  GCLOUD_VOICE_SUCC);
    }

    // Polls every member (as each one's UI thread would) until `done`.
    static bool pollUntil(std::vector<Member*> members, const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = cocos2d::testing::kPatience) {
        const auto deadline = Clock::now() + timeout;
        while (true) {
            for (Member* m : members) m->engine.Poll();
            if (done()) return true;
            if (Clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    void join(Member& member, const char* room = "40") {
        ASSERT_EQ(member.engine.JoinTeamRoom(room, 60000), GCLOUD_VOICE_SUCC);
        ASSERT_TRUE(pollUntil({&member}, [&] { return !member.heard.joins.empty(); }));
        ASSERT_EQ(member.heard.joins.back(), GV_ON_JOINROOM_SUCC);
    }

    // A speaks a 440 Hz tone in real-time-sized blocks while B's output is
    // gathered; true once the last 100 ms that B played hold the tone.
    static bool heardTone(Member& a, Member& b, std::chrono::milliseconds timeout) {
        int phase = 0;
        std::vector<std::int16_t> played;
        std::vector<std::int16_t> block(kFrame);
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            const auto spoken = tone(kFrame, 440.0, phase);
            a.engine.pushCaptured(spoken.data(), kFrame);
            b.engine.pullPlayback(block.data(), kFrame);
            played.insert(played.end(), block.begin(), block.end());
            if (played.size() >= 4800) {
                const std::vector<std::int16_t> last(played.end() - 4800, played.end());
                if (toneShare(last, 440.0) > 0.8) return true;
            }
            a.engine.Poll();
            b.engine.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    zerva_test::VoiceServer server;
};

TEST_F(VoiceEngineTest, AToneSpokenAtOneMemberIsHeardAtTheOtherUnlessAMicrophoneOrSpeakerIsClosed) {
    Member a, b;
    prepare(a, "open-a");
    prepare(b, "open-b");
    join(a);
    join(b);
    // B's arrival reaches A as a member status.
    ASSERT_TRUE(pollUntil({&a}, [&] { return !a.heard.statuses.empty(); }));
    EXPECT_EQ(a.heard.statuses.front(), kMemberJoined);
    ASSERT_EQ(a.engine.OpenMic(), GCLOUD_VOICE_SUCC);
    ASSERT_EQ(b.engine.OpenSpeaker(), GCLOUD_VOICE_SUCC);
    EXPECT_TRUE(heardTone(a, b, cocos2d::testing::kPatience));

    // A closed speaker plays silence though the frames still arrive.
    ASSERT_EQ(b.engine.CloseSpeaker(), GCLOUD_VOICE_SUCC);
    const std::size_t relayed = server.audioFramesRelayed();
    std::vector<std::int16_t> out(kFrame, 1);
    int phase = 0;
    ASSERT_TRUE(server.waitFor(
        [&] {
            const auto spoken = tone(kFrame, 440.0, phase);
            a.engine.pushCaptured(spoken.data(), kFrame);
            return server.audioFramesRelayed() >= relayed + 10;
        },
        std::chrono::seconds(10)));
    b.engine.pullPlayback(out.data(), kFrame);
    EXPECT_EQ(out, std::vector<std::int16_t>(kFrame, 0));

    // A closed microphone sends nothing at all.
    ASSERT_EQ(b.engine.OpenSpeaker(), GCLOUD_VOICE_SUCC);
    ASSERT_EQ(a.engine.CloseMic(), GCLOUD_VOICE_SUCC);
    ASSERT_TRUE(server.waitForEvent("mic 40 0", cocos2d::testing::kPatience));
    const std::size_t afterClose = server.audioFramesRelayed();
    for (int i = 0; i < 50; ++i) {
        const auto spoken = tone(kFrame, 440.0, phase);
        a.engine.pushCaptured(spoken.data(), kFrame);
    }
    // The encoder had what was spoken before the close; give it its turn.
    ASSERT_EQ(a.engine.OpenSpeaker(), GCLOUD_VOICE_SUCC);
    ASSERT_TRUE(server.waitForEvent("speaker 40 1", cocos2d::testing::kPatience));
    EXPECT_LE(server.audioFramesRelayed(), afterClose + 2);
    std::vector<std::int16_t> quiet(kFrame * 10);
    b.engine.pullPlayback(quiet.data(), static_cast<int>(quiet.size()));
    b.engine.pullPlayback(quiet.data(), static_cast<int>(quiet.size()));
    EXPECT_LT(toneShare(quiet, 440.0), 0.01);

    // The playback gain scales what is heard.
    ASSERT_EQ(a.engine.OpenMic(), GCLOUD_VOICE_SUCC);
    b.engine.SetSpeakerVolume(0);
    EXPECT_FALSE(heardTone(a, b, std::chrono::milliseconds(600)));
    b.engine.SetSpeakerVolume(100);
    EXPECT_TRUE(heardTone(a, b, cocos2d::testing::kPatience));
}

TEST_F(VoiceEngineTest, TheServerSeesTheSwitchesAndTheQuitAndOnlyTheOpenIdTravels) {
    Member a;
    prepare(a, "device-1---");
    // Nothing to switch before a room is joined.
    EXPECT_EQ(a.engine.OpenMic(), GCLOUD_VOICE_REALTIME_STATE_ERR);
    EXPECT_EQ(a.engine.QuitRoom("40", 5000), GCLOUD_VOICE_REALTIME_STATE_ERR);
    join(a);
    EXPECT_EQ(a.heard.rooms.back(), "40");
    EXPECT_EQ(a.engine.JoinTeamRoom("41", 5000), GCLOUD_VOICE_REALTIME_STATE_ERR);
    EXPECT_EQ(a.engine.OpenMic(), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(a.engine.OpenSpeaker(), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(a.engine.CloseMic(), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(a.engine.CloseSpeaker(), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(a.engine.QuitRoom("41", 5000), GCLOUD_VOICE_QUIT_ROOMNAME_ERR);
    EXPECT_EQ(a.engine.QuitRoom("40", 5000), GCLOUD_VOICE_SUCC);
    ASSERT_TRUE(server.waitForEvent("left 40", cocos2d::testing::kPatience));
    EXPECT_EQ(server.events(), (std::vector<std::string>{"join 40 device-1---", "mic 40 1", "speaker 40 1",
                                                         "mic 40 0", "speaker 40 0", "quit 40", "left 40"}));
    ASSERT_TRUE(pollUntil({&a}, [&] { return !a.heard.quits.empty(); }));
    EXPECT_EQ(a.heard.quits.back(), GV_ON_QUITROOM_SUCC);
    const auto joins = server.joinMessages();
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].find(kAppKey), std::string::npos);
    EXPECT_NE(joins[0].find("device-1---"), std::string::npos);
    // The room can be joined again.
    a.heard.joins.clear();
    join(a);
}

TEST_F(VoiceEngineTest, JoinsThatCannotSucceedSayWhy) {
    // A server that is not there any more.
    zerva_test::VoiceServer gone;
    ASSERT_TRUE(gone.start());
    const std::string goneAddress = gone.address();
    gone.stop();

    // Only the join the server never answers runs into its short budget;
    // the others end with their answer, and a budget they cannot meet on a
    // busy machine would turn them into time-outs.
    constexpr int kShort = 400;
    constexpr int kAmple = 60000;
    const struct {
        const char* what;
        std::function<void(Member&)> arrange;
        int budgetMs;
        int callResult;
        int notified; // -1: nothing
    } cases[] = {
        {"no voice server configured", [](Member& m) { m.engine.SetServerInfo(""); }, kAmple, GCLOUD_VOICE_JOIN_ERR,
         -1},
        {"an address without a port", [](Member& m) { m.engine.SetServerInfo("127.0.0.1"); }, kAmple,
         GCLOUD_VOICE_JOIN_ERR, -1},
        {"the server refuses", [this](Member&) { server.refuseJoins(9); }, kAmple, GCLOUD_VOICE_SUCC,
         GV_ON_JOINROOM_SVR_ERR},
        {"the server never answers", [this](Member&) { server.ignoreJoins(true); }, kShort, GCLOUD_VOICE_SUCC,
         GV_ON_JOINROOM_TIMEOUT},
        {"nobody listens", [&](Member& m) { m.engine.SetServerInfo(goneAddress.c_str(), gone.caFile().c_str()); },
         kAmple, GCLOUD_VOICE_SUCC, GV_ON_JOINROOM_SVR_ERR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.refuseJoins(0);
        server.ignoreJoins(false);
        Member m;
        prepare(m, "open-x");
        c.arrange(m);
        ASSERT_EQ(m.engine.JoinTeamRoom("40", c.budgetMs), c.callResult);
        if (c.notified < 0) continue;
        ASSERT_TRUE(pollUntil({&m}, [&] { return !m.heard.joins.empty(); }));
        EXPECT_EQ(m.heard.joins, std::vector<int>{c.notified});
        EXPECT_FALSE(m.engine.isInRoom());
        // Idle again: a new join may start.
        server.refuseJoins(0);
        server.ignoreJoins(false);
        m.engine.SetServerInfo(server.address().c_str(), server.caFile().c_str());
        m.heard.joins.clear();
        join(m);
    }
    Member uninitialised;
    EXPECT_EQ(uninitialised.engine.JoinTeamRoom("40", 5000), GCLOUD_VOICE_NEED_INIT);
    EXPECT_EQ(uninitialised.engine.Init(), GCLOUD_VOICE_NEED_SETAPPINFO);
}

TEST_F(VoiceEngineTest, ADroppedConnectionOrAnOversizedFrameLeavesTheRoom) {
    const struct {
        const char* what;
        std::function<void()> fault;
    } cases[] = {
        {"the server drops everyone", [this] { server.dropAll(); }},
        {"a frame over the bound",
         [this] { server.sendToAll(protocol::kAudio, std::string(protocol::kMaxPayload + 1, '\1')); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Member m;
        prepare(m, "open-y");
        join(m);
        m.engine.OpenSpeaker();
        c.fault();
        ASSERT_TRUE(pollUntil({&m}, [&] { return !m.heard.statuses.empty(); }));
        EXPECT_EQ(m.heard.statuses.back(), GV_ON_ROOM_OFFLINE);
        EXPECT_FALSE(m.engine.isInRoom());
        std::vector<std::int16_t> out(kFrame, 1);
        m.engine.pullPlayback(out.data(), kFrame);
        EXPECT_EQ(out, std::vector<std::int16_t>(kFrame, 0));
    }
}

// SDL's disk driver reads what the microphone hears from one file and
// writes what the speaker plays to another, at the pace of a sound card.
TEST_F(VoiceEngineTest, ThroughSdlsDiskDriverTheToneGoesFromOneFileToTheOther) {
    const auto folder = std::filesystem::temp_directory_path() / ("zerva-voice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto in = folder / "mic.raw";
    const auto out = folder / "speaker.raw";
    {
        int phase = 0;
        const auto spoken = tone(kRate * 4, 440.0, phase);
        std::ofstream file(in, std::ios::binary);
        file.write(reinterpret_cast<const char*>(spoken.data()), static_cast<std::streamsize>(spoken.size() * 2));
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    {
        Member a, b;
        prepare(a, "disk-a", AudioDevices::Sdl);
        prepare(b, "disk-b", AudioDevices::Sdl);
        join(a);
        join(b);
        ASSERT_EQ(b.engine.OpenSpeaker(), GCLOUD_VOICE_SUCC);
        ASSERT_EQ(a.engine.OpenMic(), GCLOUD_VOICE_SUCC);
        const auto heard = [&] {
            std::ifstream file(out, std::ios::binary);
            std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            if (bytes.size() < 9600 * 2) return false;
            std::vector<std::int16_t> samples(bytes.size() / 2);
            std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
            const std::vector<std::int16_t> last(samples.end() - 4800, samples.end());
            return toneShare(last, 440.0) > 0.8;
        };
        EXPECT_TRUE(pollUntil({&a, &b}, heard, cocos2d::testing::kPatience));
        a.engine.CloseMic();
        b.engine.CloseSpeaker();
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILEIN");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(folder);
}

} // namespace

// A caller that rests between its polls (the window's loop) learns from the
// engine how long it may: not at all without a way to be woken, until the
// join's deadline while joining, and from the waker once a notification
// waits; nothing is left waiting when it says it can rest.
TEST_F(VoiceEngineTest, ARestingCallerIsWokenForEachNotificationAndToldTheJoinsDeadline) {
    constexpr double kForever = std::numeric_limits<double>::infinity();
    Member m;
    prepare(m, "open-rest");
    EXPECT_EQ(m.engine.SecondsUntilPoll(), 0) << "nothing could wake a caller that rested";
    std::atomic<int> wakes{0};
    m.engine.SetWaker([&] { ++wakes; });
    EXPECT_EQ(m.engine.SecondsUntilPoll(), kForever);

    // A join the server never answers: the rest ends by its deadline, and
    // the time-out is what the poll then reports.
    server.ignoreJoins(true);
    ASSERT_EQ(m.engine.JoinTeamRoom("40", 60000), GCLOUD_VOICE_SUCC);
    const double untilDeadline = m.engine.SecondsUntilPoll();
    EXPECT_GT(untilDeadline, 0);
    EXPECT_LE(untilDeadline, 60.001);
    ASSERT_EQ(m.engine.QuitRoom("40", 1000), GCLOUD_VOICE_SUCC);
    EXPECT_EQ(m.engine.SecondsUntilPoll(), 0) << "the quit's notice waits for the poll";
    m.engine.Poll();
    EXPECT_EQ(m.heard.quits.size(), 1u);
    EXPECT_EQ(m.engine.SecondsUntilPoll(), kForever);

    // The join's answer comes from the connection's thread: it wakes the
    // caller, which then has something to poll.
    server.ignoreJoins(false);
    wakes = 0;
    ASSERT_EQ(m.engine.JoinTeamRoom("40", 60000), GCLOUD_VOICE_SUCC);
    ASSERT_TRUE(cocos2d::testing::waitFor([&] { return wakes.load() > 0; }));
    EXPECT_EQ(m.engine.SecondsUntilPoll(), 0);
    m.engine.Poll();
    ASSERT_EQ(m.heard.joins, std::vector<int>{GV_ON_JOINROOM_SUCC});
    EXPECT_EQ(m.engine.SecondsUntilPoll(), kForever) << "in the room, nothing waits";

    // The message mode's outcomes wake it too.
    ASSERT_EQ(m.engine.SetMode(Messages), GCLOUD_VOICE_SUCC);
    wakes = 0;
    m.engine.ApplyMessageKey(1000);
    EXPECT_GT(wakes.load(), 0);
    EXPECT_EQ(m.engine.SecondsUntilPoll(), 0);
    m.engine.Poll();
    EXPECT_EQ(m.engine.SecondsUntilPoll(), kForever);
    m.engine.SetWaker(nullptr);
}
