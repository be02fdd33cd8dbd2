// The game-server connection end to end against the test game server.
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "tarnix/gs/GsClock.h"
#include "tarnix/gs/GsConnect.h"

#include "gameserver/Clip.h"
#include "gameserver/GameServer.h"
#include "http/TestCertificates.h"
#include "testing/Patience.h"
#include "testing/ThreadEnd.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <vector>
#include <set>
#include <thread>

using namespace zerva_test;
using namespace std::chrono_literals;
using Tarnix::GsConnect;

namespace {

// Every notification in order, with copies of the payloads the tests read.
class RecordingNotify : public Tarnix::I_GsNotify {
public:
    void notify(int code, void* data) override {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
        threads.insert(std::this_thread::get_id());
        if (code == 0) kick = *static_cast<Tarnix::GsKickInfo*>(data);
        if (code == 7) stats.push_back(*static_cast<Tarnix::GsStreamStatistics*>(data));
        if (code == 28) resolution = *static_cast<Tarnix::GsIntsRecord<4>*>(data);
        if (code == 29) decodeType = *static_cast<int*>(data);
        if (code == 13) toast = static_cast<Tarnix::GsTextRecord*>(data)->text;
        if (code == 25) {
            ++delays;
            lastDelay = *static_cast<int*>(data);
        }
    }
    int count(int code) const {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }
    std::vector<int> snapshot() const {
        std::lock_guard<std::mutex> lock(mutex);
        return codes;
    }
    mutable std::mutex mutex;
    std::vector<int> codes;
    std::set<std::thread::id> threads;
    Tarnix::GsKickInfo kick;
    std::vector<Tarnix::GsStreamStatistics> stats;
    Tarnix::GsIntsRecord<4> resolution;
    int decodeType = 0;
    int delays = 0;
    int lastDelay = -1;
    std::string toast;
};

// Digests of every frame, by pts; optionally slow, to overflow the queue.
class DigestRender : public Tarnix::I_VideoRender {
public:
    void render(const Tarnix::Video_DATA_OUT* frame) override {
        if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        const std::string digest = pictureDigest(*frame);
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_GE(frame->nLineSize, frame->width * 4);
        frames.push_back({frame->pts, frame->width, frame->height, digest});
    }
    struct Frame {
        std::int64_t pts;
        int width;
        int height;
        std::string digest;
    };
    std::vector<Frame> copy() const {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
    std::size_t size() const {
        std::lock_guard<std::mutex> lock(mutex);
        return frames.size();
    }
    mutable std::mutex mutex;
    std::vector<Frame> frames;
    std::atomic<int> delayMs{0};  // a slow render, to overflow the queue
};

class RecordingPlayer : public Tarnix::I_AudioPlayer {
public:
    void PauseAudio() override {}
    void ResumeAudio() override {}
    void PlayAudio(const Tarnix::Audio_DATA_OUT* block) override {
        std::lock_guard<std::mutex> lock(mutex);
        sizes.push_back(block->nDataLen);
        rate = block->nSampleRate;
        channels = block->nChannels;
        const auto* s = reinterpret_cast<const std::int16_t*>(block->pData);
        for (int i = 0; i < block->nDataLen / 4; ++i) left.push_back(s[2 * i]);
    }
    std::size_t blocks() const {
        std::lock_guard<std::mutex> lock(mutex);
        return sizes.size();
    }
    mutable std::mutex mutex;
    std::vector<int> sizes;
    std::vector<std::int16_t> left;
    int rate = 0;
    int channels = 0;
};

std::unique_ptr<Tarnix::FFMpegVideoDecoder> makeDecoder(VideoCodec codec) {
    int error = 0;
    if (codec == VideoCodec::H265) return std::make_unique<Tarnix::FFMpegH265Decoder>(Tarnix::OutVideoType_RGBA, 4, error);
    return std::make_unique<Tarnix::FFMpegH264Decoder>(Tarnix::OutVideoType_RGBA, 4, error);
}

using cocos2d::testing::kPatience;
using cocos2d::testing::waitFor;

class GsConnectFixture : public ::testing::Test {
protected:
    void startServer(GameServerOptions options = {}) {
        server = std::make_unique<GameServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
    }
    GsConnect::Description description(VideoCodec codec, int fps = 30) const {
        GsConnect::Description d;
        d.address = "127.0.0.1";
        d.tcpPort = server->port();
        d.tlsCaFile = zerva_test::GameServer::caFile();
        d.width = 1280;
        d.height = 720;
        d.fps = fps;
        d.bitrate = 4000;
        d.accountId = 77;
        d.deviceId = "device-1";
        d.loginToken = "token-1";
        d.nickname = "tester";
        d.videoDecodeFormat = codec == VideoCodec::H265 ? 2 : 1;
        d.chargepointId = 31;
        d.lobbyText = "assignment";
        d.lobbyValue2 = 5;
        d.lobbyText2 = "pass";
        return d;
    }
    // Starts a stream with the devices handed over the way the game layer does it.
    void startStream(VideoCodec codec, int fps, Tarnix::I_VideoRender* render) {
        auto result = connection.Start(description(codec, fps), &notify, 5000);
        ASSERT_EQ(result.s_Code, 0) << result.s_Desc;
        videoDecoder = makeDecoder(codec);
        videoDecoder->setDeocdeErrorCallback([this](int) { ++decoderErrors; });
        int error = 0;
        audioDecoder = std::make_unique<Tarnix::FFMpegAACDecoder>(Tarnix::OutAudioType_PCM16, error);
        connection.ResetDevices(audioDecoder.get());
        connection.ResetDevices(&player);
        connection.ResetDevices(videoDecoder.get());
        connection.ResetDevices(render);
        connection.SetUDPPacketTimeout(300);
        connection.SwitchAVC(true, true, true);
    }

    std::unique_ptr<GameServer> server;
    RecordingNotify notify;
    RecordingPlayer player;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> videoDecoder;
    std::unique_ptr<Tarnix::FFMpegAACDecoder> audioDecoder;
    std::atomic<int> decoderErrors{0};
    // Devices live in the fixture: a failed assertion leaves the test body
    // while the stream still runs, and the connection must stop first.
    DigestRender render;
    DigestRender secondRender;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> secondDecoder;
    GsConnect connection;  // declared last: stopped before the devices go
};

// Input of every kind, and what the server must have recorded for it.
std::vector<Json::Value> sendEveryInput(GsConnect& c) {
    std::vector<Json::Value> expected;
    auto expect = [&](const char* kind, std::initializer_list<std::pair<const char*, Json::Value>> fields) {
        Json::Value e(Json::objectValue);
        e["kind"] = kind;
        for (const auto& f : fields) e[f.first] = f.second;
        expected.push_back(e);
    };
    c.SendKeyEvent(87, Tarnix::Action_Press);
    expect("key", {{"key", 87}, {"action", 2}});
    c.SendKeyEvent(87, Tarnix::Action_Release);
    expect("key", {{"key", 87}, {"action", 3}});
    c.SendMouseClick(640, 360, Tarnix::Mouse_Right, Tarnix::Action_Press, 1);
    expect("mouse_click", {{"x", 640}, {"y", 360}, {"button", 514}, {"action", 2}, {"extra", 1}});
    c.SendMousePos(10, -4, 0);
    expect("mouse_pos", {{"x", 10}, {"y", -4}, {"extra", 0}});
    c.SendCursorPos(1919, 1079, 3);
    expect("cursor_pos", {{"x", 1919}, {"y", 1079}, {"extra", 3}});
    c.SendMouseWheel(-120);
    expect("wheel", {{"delta", -120}});
    Tarnix::XINPUT_GAMEPAD pad;
    pad.wButtons = 0x1000 | (1u << 20);
    pad.bLeftTrigger = 255;
    pad.sThumbLX = -32768;
    pad.sThumbRY = 32767;
    c.SendGamePadEvent(2, pad);
    expect("gamepad", {{"slot", 2}, {"buttons", static_cast<int>(0x1000 | (1u << 20))}, {"lt", 255}, {"rt", 0}, {"lx", -32768},
                       {"ly", 0}, {"rx", 0}, {"ry", 32767}});
    Tarnix::TouchPointProp p;
    p.id = 5;
    p.force = 0.5f;
    p.x = 960;
    p.y = 540;
    p.nx = 960 / 1920.0f;
    p.ny = 540 / 1080.0f;
    c.SendTouchPoint(9, Tarnix::Action_Press, {p});
    c.SendTouchMove({p, p});
    c.SendTouchCancel({p});
    Json::Value point(Json::objectValue);
    point["id"] = 5;
    point["force"] = 0.5;
    point["x"] = 960;
    point["y"] = 540;
    point["nx"] = 0.5;
    point["ny"] = 0.5;
    Json::Value one(Json::arrayValue), two(Json::arrayValue);
    one.append(point);
    two.append(point);
    two.append(point);
    expect("touch", {{"id", 9}, {"action", 2}, {"points", one}});
    expect("touch_move", {{"points", two}});
    expect("touch_cancel", {{"points", one}});
    c.SendStringInput("héllo");
    expect("string", {{"text", "héllo"}});
    c.SendNullEvent();
    expect("null", {});
    return expected;
}

double toneFrequency(const std::vector<std::int16_t>& left, int rate) {
    if (left.size() < 9600) return 0.0;
    int crossings = 0;
    for (std::size_t i = 4801; i < left.size(); ++i) {
        if (left[i - 1] < 0 && left[i] >= 0) ++crossings;
    }
    return crossings * static_cast<double>(rate) / static_cast<double>(left.size() - 4800);
}

class GsConnectStream : public GsConnectFixture, public ::testing::WithParamInterface<VideoCodec> {};

}  // namespace

TEST_P(GsConnectStream, PlaysTheClipBitExactCarriesInputChangesResolutionAndStops) {
    const VideoCodec codec = GetParam();
    startServer();
    // At the clip's own rate: the test render hashes every picture on the video thread.
    ASSERT_NO_FATAL_FAILURE(startStream(codec, 30, &render));
    // The notifications of one start, in their order.
    EXPECT_EQ(notify.snapshot(), (std::vector<int>{1, 2, 4, 4, 29, 3}));
    EXPECT_EQ(notify.decodeType, codec == VideoCodec::H265 ? 2 : 1);
    // The server saw the description as it was given.
    const Json::Value seen = server->description();
    EXPECT_EQ(seen["width"].asInt(), 1280);
    EXPECT_EQ(seen["nickname"].asString(), "tester");
    EXPECT_EQ(seen["videoDecodeFormat"].asInt(), codec == VideoCodec::H265 ? 2 : 1);
    // The lobby's pass-through values, the unset one at its default.
    EXPECT_EQ(seen["chargepointId"].asInt(), 31);
    EXPECT_EQ(seen["lobbyText"].asString(), "assignment");
    EXPECT_EQ(seen["lobbyValue2"].asInt(), 5);
    EXPECT_EQ(seen["lobbyText2"].asString(), "pass");
    EXPECT_EQ(seen["lobbyValue5"].asInt(), -1);
    EXPECT_TRUE(server->descriptionProblem().empty());

    const auto expectedInput = sendEveryInput(connection);

    VideoClip clip;
    ASSERT_TRUE(clip.load(clipPath(codec, 1280, 720), codec));
    const auto digests = readFrameDigests(clipPath(codec, 1280, 720) + ".rgba.md5");
    const auto total = static_cast<std::int64_t>(clip.units().size());
    ASSERT_TRUE(waitFor(
        [&] {
            auto frames = render.copy();
            return !frames.empty() && frames.back().pts >= total - 1;
        },
        kPatience));
    // Every picture handed over is ffmpeg's to the bit. A machine that falls
    // behind drops pictures and goes on at the next key frame, as it should:
    // how many arrive is the machine's affair, but each run of pictures
    // begins at a key frame and runs on without a gap, in order.
    std::set<std::int64_t> exact;
    int differing = 0;
    std::int64_t previous = -2;
    std::vector<std::int64_t> runsNotAtAKey;
    for (const auto& f : render.copy()) {
        if (f.pts >= total || f.width != 1280 || f.height != 720) continue;
        const auto unit = static_cast<std::size_t>(f.pts);
        if (f.digest == digests[unit]) {
            exact.insert(f.pts);
        } else {
            ++differing;
        }
        EXPECT_GT(f.pts, previous) << "pictures in their order";
        if (f.pts != previous + 1 && !clip.units()[unit].key) runsNotAtAKey.push_back(f.pts);
        previous = f.pts;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(exact.empty()) << "no picture of the clip's first pass was shown";
    EXPECT_TRUE(runsNotAtAKey.empty()) << "pictures after a drop began at pts " << ::testing::PrintToString(runsNotAtAKey);

    // Sound: whole blocks of the 440 Hz tone.
    ASSERT_TRUE(waitFor([&] { return player.blocks() >= 40; }, kPatience));
    {
        std::lock_guard<std::mutex> lock(player.mutex);
        for (int size : player.sizes) ASSERT_EQ(size, Tarnix::kAudioBlockBytes);
        EXPECT_EQ(player.channels, 2);
        EXPECT_NEAR(toneFrequency(player.left, player.rate), 440.0, 3.0);
    }

    // Input: recorded unchanged and in order, numbered and time-stamped.
    ASSERT_TRUE(server->waitFor([&] { return server->inputs().size() >= expectedInput.size(); }, kPatience));
    const auto inputs = server->inputs();
    ASSERT_EQ(inputs.size(), expectedInput.size());
    std::int64_t lastT = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        Json::Value event = inputs[i].event;
        EXPECT_EQ(event["seq"].asUInt(), i + 1);
        EXPECT_GE(event["t"].asInt64(), lastT);
        lastT = event["t"].asInt64();
        event.removeMember("seq");
        event.removeMember("t");
        EXPECT_EQ(event, expectedInput[i]) << "input " << i << ": " << event.toStyledString() << " expected "
                                           << expectedInput[i].toStyledString();
    }

    // Statistics once a second, with traffic and shown frames.
    ASSERT_TRUE(waitFor([&] { return notify.count(7) >= 1; }, kPatience));
    {
        std::lock_guard<std::mutex> lock(notify.mutex);
        const auto& s = notify.stats.back();
        EXPECT_GT(s.bytesReceivedPerSecond, 10000u);
        EXPECT_GT(s.bytesSentPerSecond, 0u);
        EXPECT_GT(s.framesShown, 0u);
        EXPECT_GE(notify.delays, 1);
    }

    // Resolution change: the server switches, the program hands over a new
    // decoder and render of the new size (as the game layer does).
    connection.ResetVideoResolution(848, 480);
    ASSERT_TRUE(waitFor([&] { return notify.count(28) == 1; }, kPatience));
    EXPECT_EQ(notify.resolution.values[2], 848);
    EXPECT_EQ(notify.resolution.values[3], 480);
    secondDecoder = makeDecoder(codec);
    DigestRender& smallRender = secondRender;
    connection.ResetDevices(secondDecoder.get());
    connection.ResetDevices(&smallRender);
    const std::size_t oldFrames = render.size();
    VideoClip small;
    ASSERT_TRUE(small.load(clipPath(codec, 848, 480), codec));
    const auto smallDigests = readFrameDigests(clipPath(codec, 848, 480) + ".rgba.md5");
    ASSERT_TRUE(waitFor([&] { return smallRender.size() >= 20; }, kPatience));
    int smallExact = 0;
    for (const auto& f : smallRender.copy()) {
        ASSERT_EQ(f.width, 848);
        ASSERT_EQ(f.height, 480);
        if (f.digest == smallDigests[static_cast<std::size_t>(f.pts) % small.units().size()]) ++smallExact;
    }
    EXPECT_GE(smallExact, 20);
    // The old render is never touched after its hand-over, and it only ever
    // got pictures of its own size, also those of the new stream that came
    // before the hand-over.
    EXPECT_EQ(render.size(), oldFrames);
    for (const auto& f : render.copy()) {
        ASSERT_EQ(f.width, 1280);
        ASSERT_EQ(f.height, 720);
    }

    // A graceful stop flushes for at most 200 ms and joins its threads: a
    // stop that waited on the peer or on a time-out would stand out here.
    const auto stopBegan = std::chrono::steady_clock::now();
    connection.Stop(false);
    EXPECT_LT(std::chrono::steady_clock::now() - stopBegan, 10s);
    const auto after = notify.snapshot();
    EXPECT_TRUE(server->waitFor(
        [&] {
            for (const auto& c : server->commands())
                if (c["op"] == "bye") return true;
            return false;
        },
        kPatience));
    std::this_thread::sleep_for(50ms);  // nothing may arrive after Stop; give it the chance to show
    EXPECT_EQ(notify.snapshot(), after);
    EXPECT_EQ(notify.count(0), 0);
    EXPECT_EQ(decoderErrors.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Codecs, GsConnectStream, ::testing::Values(VideoCodec::H264, VideoCodec::H265),
                         [](const auto& info) { return info.param == VideoCodec::H265 ? "H265" : "H264"; });

TEST_F(GsConnectFixture, CorruptedH265StreamFiresTheDecoderErrorCallback) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H265, 60, &render));
    server->corruptH265(true);
    ASSERT_TRUE(waitFor([&] { return decoderErrors.load() >= 1; }, kPatience));
    connection.Stop(true);
    EXPECT_EQ(decoderErrors.load(), 1);
}

TEST_F(GsConnectFixture, DroppedSocketGivesNotificationZeroWithMinusTwo) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 30, &render));
    ASSERT_TRUE(waitFor([&] { return render.size() >= 3; }, kPatience));
    server->dropConnection();
    ASSERT_TRUE(waitFor([&] { return notify.count(0) == 1; }, kPatience));
    EXPECT_EQ(notify.kick.reason, Tarnix::GsKick_Disconnected);
    connection.Stop(true);
    EXPECT_EQ(notify.count(0), 1);
    // Input after the end goes nowhere and does not block.
    connection.SendKeyEvent(65, Tarnix::Action_Press);
}

// The service's lobby learns from the game server that a game is over: the
// end of an accepted session is reported once with the client's description,
// whether the player left or the server's limit ended it.
struct SessionEnd {
    const char* how;
    int maxSessionMs;
    bool playerLeaves;
};

void PrintTo(const SessionEnd& end, std::ostream* os) { *os << end.how; }

class GsConnectSessionEnd : public GsConnectFixture, public ::testing::WithParamInterface<SessionEnd> {};

TEST_P(GsConnectSessionEnd, TheEndIsReportedOnceWithThePlayersDescription) {
    std::mutex mutex;
    std::vector<Json::Value> ended;
    auto reported = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return ended.size();
    };
    GameServerOptions options;
    options.maxSessionMs = GetParam().maxSessionMs;
    options.sessionEnded = [&](const Json::Value& description) {
        std::lock_guard<std::mutex> lock(mutex);
        ended.push_back(description);
    };
    startServer(options);
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 30, &render));
    ASSERT_TRUE(waitFor([&] { return render.size() >= 3; }, kPatience));
    EXPECT_EQ(reported(), 0u) << "nothing while the game runs";
    if (GetParam().playerLeaves) connection.Stop(true);
    ASSERT_TRUE(waitFor([&] { return reported() == 1; }, kPatience));
    connection.Stop(true);
    server->stop();
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["accountId"].asInt(), 77);
    EXPECT_EQ(ended[0]["spectating"].asInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, GsConnectSessionEnd,
                         ::testing::Values(SessionEnd{"PlayerLeaves", 60000, true},
                                           SessionEnd{"LimitReached", 1500, false}),
                         [](const auto& info) { return std::string(info.param.how); });

TEST_F(GsConnectFixture, StalledServerIsReportedAfterTheSilenceTimeout) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 30, &render));
    connection.SetUDPPacketTimeout(30);  // 300 ms
    ASSERT_TRUE(waitFor([&] { return render.size() >= 3; }, kPatience));
    server->stall(3s);
    ASSERT_TRUE(waitFor([&] { return notify.count(0) == 1; }, kPatience));
    EXPECT_EQ(notify.kick.reason, Tarnix::GsKick_RemoteSilent);
}

TEST_F(GsConnectFixture, ServerKickAndPushedNotificationsReachTheReceiver) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 30, &render));
    Json::Value toast(Json::objectValue);
    toast["code"] = 13;
    toast["texts"].append("hello player");
    server->pushNotification(toast);
    Json::Value shortOne(Json::objectValue);
    shortOne["code"] = 17;  // no ints, no texts: reads as zeros, never overruns
    server->pushNotification(shortOne);
    ASSERT_TRUE(waitFor([&] { return notify.count(13) == 1 && notify.count(17) == 1; }, kPatience));
    EXPECT_EQ(notify.toast, "hello player");
    server->kick(8, 1, "trial over");
    ASSERT_TRUE(waitFor([&] { return notify.count(0) == 1; }, kPatience));
    EXPECT_EQ(notify.kick.reason, 8);
    EXPECT_EQ(notify.kick.text, "trial over");
    std::this_thread::sleep_for(100ms);  // the socket close that follows the kick adds no second end
    EXPECT_EQ(notify.count(0), 1);
}

TEST_F(GsConnectFixture, SlowRenderDropsToTheNextKeyFrameAndAsksForOne) {
    startServer();
    render.delayMs = 40;
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 120, &render));
    ASSERT_TRUE(server->waitFor([&] { return server->keyFrameRequests() >= 1; }, kPatience));
    ASSERT_TRUE(waitFor([&] { return render.size() >= 10; }, kPatience));
    connection.Stop(true);
    // Whatever was shown after a drop still decodes exactly: the decoder only
    // ever restarted at key frames.
    const auto digests = readFrameDigests(clipPath(VideoCodec::H264, 1280, 720) + ".rgba.md5");
    for (const auto& f : render.copy()) {
        EXPECT_EQ(f.digest, digests[static_cast<std::size_t>(f.pts) % digests.size()]) << "pts " << f.pts;
    }
}

struct StartFailure {
    const char* name;
    GameServerOptions options;
    int width;
    int timeoutMs;
    int expectedCode;
};

namespace {

// A server that refuses every start with the code and text, or never answers.
GameServerOptions refusing(int code, const std::string& text, bool answers = true) {
    GameServerOptions options;
    options.refuseCode = code;
    options.refuseText = text;
    options.answerHello = answers;
    return options;
}

}  // namespace

// Stable test names in ctest (the default printer shows the bytes, pointers included).
void PrintTo(const StartFailure& f, std::ostream* os) { *os << f.name; }

class GsConnectStartFailure : public GsConnectFixture, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(GsConnectStartFailure, StartReportsTheCode) {
    startServer(GetParam().options);
    auto d = description(VideoCodec::H264);
    d.width = GetParam().width;
    const auto result = connection.Start(d, &notify, GetParam().timeoutMs);
    EXPECT_EQ(result.s_Code, GetParam().expectedCode) << result.s_Desc;
    EXPECT_EQ(notify.count(3), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GsConnectStartFailure,
    ::testing::Values(StartFailure{"RefusedByServer", refusing(5, "no slot"), 1280, 5000, 5},
                      StartFailure{"WaitForStop", refusing(100086, "wait"), 1280, 5000, 100086},
                      StartFailure{"BadDescription", {}, 1000, 5000, 2},
                      StartFailure{"NoAnswer", refusing(0, "", false), 1280, 300, Tarnix::GsStart_TimedOut}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GsConnectFixture, StopMakesABlockedStartReturnAtOnce) {
    GameServerOptions silent;
    silent.answerHello = false;
    startServer(silent);
    Tarnix::ResultMessage result;
    std::thread starter([&] { result = connection.Start(description(VideoCodec::H264), &notify, 30000); });
    ASSERT_TRUE(waitFor([&] { return notify.count(2) == 1; }, kPatience));
    const auto began = std::chrono::steady_clock::now();
    connection.Stop(true);
    starter.join();
    // Well inside the start's own 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(result.s_Code, Tarnix::GsStart_Stopped);
}

namespace {
// Counts the connection's log lines of a server it could not reach.
class RetryLines : public google::LogSink {
public:
    RetryLines() { google::AddLogSink(this); }
    ~RetryLines() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
              std::size_t length) override {
        if (std::string(message, length).find("not reached") != std::string::npos) ++count;
    }
    std::atomic<int> count{0};
};

// Puts the deadline clock back when the case leaves.
struct DeadlineClockReset {
    ~DeadlineClockReset() { Tarnix::gs::resetDeadlineClock(); }
};

// A start on a thread of its own, stopped and joined when the case leaves,
// however it leaves.
class StartInBackground {
public:
    StartInBackground(const GsConnect::Description& d, int timeoutMs)
        : starter([this, d, timeoutMs] {
              result = attempt.Start(d, &heard, timeoutMs);
              returned = true;
          }) {}
    ~StartInBackground() {
        attempt.Stop(true);
        join();
    }
    void join() {
        if (starter.joinable()) starter.join();
    }

    RecordingNotify heard;
    Tarnix::GsConnect attempt;  // after its receiver: stopped before it goes
    std::atomic<bool> returned{false};
    Tarnix::ResultMessage result;  // once joined

private:
    std::thread starter;  // last: runs once the rest is made
};
}  // namespace

TEST_F(GsConnectFixture, AServerThatIsNotThereIsTriedAgainUntilTheTimeOutEnds) {
    startServer();
    auto d = description(VideoCodec::H264);
    const int port = server->port();
    RetryLines retries;
    DeadlineClockReset reset;
    const struct {
        const char* name;
        bool comesBack;
        int expected;
    } cases[] = {{"back within the time-out", true, Tarnix::GsStart_Running},
                 {"away past the time-out", false, Tarnix::GsStart_ConnectFailed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->stop();  // nobody listens there for now
        Tarnix::gs::resetDeadlineClock();
        const int triedBefore = retries.count;
        StartInBackground start(d, 20000);
        ASSERT_TRUE(waitFor([&] { return retries.count >= triedBefore + 2; }, 10s)) << "tried again";
        // Most of the time-out (or all of it) goes by while the server is away.
        Tarnix::gs::advanceDeadlineClock(c.comesBack ? 15s : 21s);
        if (c.comesBack) {
            std::string error;
            ASSERT_TRUE(server->start(&error, port)) << error;
        }
        start.join();
        EXPECT_EQ(start.result.s_Code, c.expected) << start.result.s_Desc;
        EXPECT_EQ(start.heard.count(1), 1) << "one connecting notice, however many tries";
    }
    EXPECT_EQ(server->sessions(), 1);
}

TEST_F(GsConnectFixture, AServerThatFailsItsProofIsNotTriedAgain) {
    // Its certificate is another authority's: it answered, and will fail the
    // same way however often it is asked.
    startServer();
    RetryLines retries;
    testserver::TestCertificateAuthority stranger;
    ASSERT_TRUE(stranger.valid());
    auto d = description(VideoCodec::H264);
    d.tlsCaFile = stranger.caFile();
    const auto result = connection.Start(d, &notify, 30000);
    EXPECT_EQ(result.s_Code, Tarnix::GsStart_ConnectFailed) << result.s_Desc;
    EXPECT_NE(result.s_Desc.find("certificate"), std::string::npos) << result.s_Desc;
    EXPECT_EQ(retries.count, 0);
    EXPECT_TRUE(server->description().isNull()) << "nothing said to a server that did not prove its name";
}

TEST_F(GsConnectFixture, AnAssignmentWithoutAPortOrHostFailsToConnect) {
    // The lobby's assignment may lack its port; no connect may start then.
    startServer();
    for (const auto& [host, port] : {std::pair<std::string, int>{"127.0.0.1", -1}, {"127.0.0.1", 0},
                                     {"127.0.0.1", 65536}, {"", 5000}}) {
        SCOPED_TRACE(host + ":" + std::to_string(port));
        Tarnix::GsConnect attempt;
        auto d = description(VideoCodec::H264);
        d.address = host;
        d.tcpPort = port;
        const auto result = attempt.Start(d, &notify, 30000);
        EXPECT_EQ(result.s_Code, Tarnix::GsStart_ConnectFailed) << result.s_Desc;
    }
}

namespace {
// Mean interval and bytes per second of the pictures the server sent after `from`.
struct Pace {
    double meanIntervalMs = 0;
    double bytesPerSecond = 0;
    std::size_t count = 0;
};
Pace paceOf(const std::vector<SentVideo>& sent, std::size_t from) {
    Pace p;
    if (sent.size() < from + 2) return p;
    const double spanUs = static_cast<double>(sent.back().sentUs - sent[from].sentUs);
    p.count = sent.size() - from;
    // The median of the intervals between every two pictures, per picture
    // between them: a busy machine wakes the server late now and then, and
    // a few late pictures, the first or the last among them, would move a
    // mean taken from the two ends.
    std::vector<double> slopes;
    for (std::size_t i = from; i < sent.size(); ++i) {
        for (std::size_t j = i + 1; j < sent.size(); ++j) {
            slopes.push_back(static_cast<double>(sent[j].sentUs - sent[i].sentUs) / static_cast<double>(j - i));
        }
    }
    std::nth_element(slopes.begin(), slopes.begin() + static_cast<std::ptrdiff_t>(slopes.size() / 2), slopes.end());
    p.meanIntervalMs = slopes[slopes.size() / 2] / 1000.0;
    std::size_t bytes = 0;
    for (std::size_t i = from + 1; i < sent.size(); ++i) bytes += sent[i].bytes;
    p.bytesPerSecond = static_cast<double>(bytes) * 1e6 / spanUs;
    return p;
}
}  // namespace

TEST_F(GsConnectFixture, ServerPacesOnAbsoluteDeadlinesFollowsFrameRateChangesAndCapsBandwidth) {
    startServer();
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 50, &render));
    ASSERT_TRUE(server->waitFor([&] { return server->sentVideo().size() >= 51; }, kPatience));
    // Absolute deadlines: no drift accumulates over a second of pictures.
    const Pace at50 = paceOf(server->sentVideo(), 0);
    EXPECT_NEAR(at50.meanIntervalMs, 20.0, 0.5);

    connection.ResetVideoFPS(100);
    ASSERT_TRUE(server->waitFor(
        [&] {
            for (const auto& c : server->commands())
                if (c["op"] == "fps") return true;
            return false;
        },
        kPatience));
    std::size_t from = server->sentVideo().size() + 1;
    ASSERT_TRUE(server->waitFor([&] { return server->sentVideo().size() >= from + 50; }, kPatience));
    EXPECT_NEAR(paceOf(server->sentVideo(), from).meanIntervalMs, 10.0, 0.5);

    // Capped at a quarter of what the stream needs now, the server sends no faster than the cap.
    const double uncapped = paceOf(server->sentVideo(), from).bytesPerSecond;
    const auto cap = static_cast<std::size_t>(uncapped / 4);
    server->capBandwidth(cap);
    from = server->sentVideo().size() + 1;
    ASSERT_TRUE(server->waitFor([&] { return server->sentVideo().size() >= from + 20; }, kPatience));
    EXPECT_LT(paceOf(server->sentVideo(), from).bytesPerSecond, cap * 1.3);
}

TEST_F(GsConnectFixture, AddedLatencyDelaysThePongsOnlyWhilePicturesKeepTheirPace) {
    startServer();
    server->addLatency(400);
    ASSERT_NO_FATAL_FAILURE(startStream(VideoCodec::H264, 30, &render));
    ASSERT_TRUE(waitFor([&] { return notify.count(25) >= 1; }, kPatience));
    {
        std::lock_guard<std::mutex> lock(notify.mutex);
        EXPECT_GE(notify.lastDelay, 400);
        EXPECT_LT(notify.lastDelay, 1400);
    }
    const std::size_t from = server->sentVideo().size() + 1;
    ASSERT_TRUE(server->waitFor([&] { return server->sentVideo().size() >= from + 30; }, kPatience));
    EXPECT_NEAR(paceOf(server->sentVideo(), from).meanIntervalMs, 33.3, 1.0);
}

namespace {
// Calls back into the connection from inside notify, as a receiver may.
class ReentrantNotify : public RecordingNotify {
public:
    void notify(int code, void* data) override {
        RecordingNotify::notify(code, data);
        if (!connection) return;
        connection->SendNullEvent();
        if (code == 0) {
            connection->Stop(true);
            stoppedInside = true;
        }
    }
    GsConnect* connection = nullptr;
    std::atomic<bool> stoppedInside{false};
};
}  // namespace

TEST_F(GsConnectFixture, ReceiverMaySendInputAndStopFromInsideNotify) {
    startServer();
    ReentrantNotify reentrant;
    GsConnect inner;
    reentrant.connection = &inner;
    ASSERT_EQ(inner.Start(description(VideoCodec::H264), &reentrant, 5000).s_Code, 0);
    inner.ResetDevices(&render);
    ASSERT_TRUE(server->waitFor([&] { return server->inputs().size() >= 5; }, kPatience));  // from notify 1..3, 29
    server->kick(4, 0, "idle");
    ASSERT_TRUE(waitFor([&] { return reentrant.stoppedInside.load(); }, kPatience));
    const auto began = std::chrono::steady_clock::now();
    inner.Stop(true);  // again, from the test's thread: must not wait for anything
    EXPECT_LT(std::chrono::steady_clock::now() - began, 10s);
    EXPECT_EQ(reentrant.count(0), 1);
}

namespace {
// Stops the connection (or drops its only owner) from inside a pushed
// notification, once it has held the I/O thread there past the silence
// time-out it set: the ticker, which finds the server silent meanwhile, is
// closing the connection when the stop comes and waits for this very call.
class StopWhileSilentNotify : public RecordingNotify {
public:
    void notify(int code, void* data) override {
        RecordingNotify::notify(code, data);
        if (code != 13) return;
        GsConnect& connection = owned ? *owned : *borrowed;
        connection.SetUDPPacketTimeout(1);  // 10 ms
        // Ten times the ticker's longest sleep: it has long found the silence.
        std::this_thread::sleep_for(1s);
        if (owned) {
            owned.reset();
        } else {
            connection.Stop(true);
        }
        stoppedInside = true;
    }
    std::unique_ptr<GsConnect> owned;
    GsConnect* borrowed = nullptr;
    std::atomic<bool> stoppedInside{false};
};
}  // namespace

TEST_F(GsConnectFixture, AStopInsideANotificationWhileTheTickerFindsTheServerSilentReturns) {
    startServer();
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "the receiver drops the connection" : "the receiver stops the connection");
        auto receiver = std::make_unique<StopWhileSilentNotify>();
        auto inner = std::make_unique<GsConnect>();
        GsConnect& connection = *inner;
        if (drop) {
            receiver->owned = std::move(inner);
        } else {
            receiver->borrowed = inner.get();
        }
        ASSERT_EQ(connection.Start(description(VideoCodec::H264), receiver.get(), 5000).s_Code, 0);
        Json::Value toast(Json::objectValue);
        toast["code"] = 13;
        toast["texts"].append("about to stop");
        server->pushNotification(toast);
        if (!waitFor([&] { return receiver->stoppedInside.load(); }, kPatience)) {
            // Left to leak: the connection's threads wait for each other, and
            // its destructor would wait with them.
            (void)inner.release();
            (void)receiver.release();
            FAIL() << "the stop inside the notification never returned";
        }
        if (!drop) connection.Stop(true);
        EXPECT_EQ(receiver->count(0), 0) << "no report of a silence to a receiver that stopped";
    }
}

namespace {
class GameOperationNotify : public RecordingNotify {
public:
    void notify(int code, void* data) override {
        RecordingNotify::notify(code, data);
        std::lock_guard<std::mutex> lock(mutex);
        if (code == 5) coin = *static_cast<Tarnix::GsIntsRecord<6>*>(data);
        if (code == 6) players = *static_cast<Tarnix::GsPlayerLists*>(data);
        if (code == 17) position = *static_cast<Tarnix::GsPositionResult*>(data);
    }
    Tarnix::GsIntsRecord<6> coin;
    Tarnix::GsPlayerLists players;
    Tarnix::GsPositionResult position;
};
}  // namespace

TEST_F(GsConnectFixture, GameOperationsReachTheServerAndTheirAnswersComeBack) {
    startServer();
    GameOperationNotify ops;
    GsConnect inner;
    ASSERT_EQ(inner.Start(description(VideoCodec::H264), &ops, 5000).s_Code, 0);
    inner.InsertCoin(1, 3);
    inner.QueryPlayerStatusList(true, {77});
    inner.ChangePos(2);
    inner.ResetVideoBitrate(3000);
    ASSERT_TRUE(waitFor([&] { return ops.count(5) == 1 && ops.count(6) == 1 && ops.count(17) == 1; }, kPatience));
    std::lock_guard<std::mutex> lock(ops.mutex);
    EXPECT_EQ(ops.coin.values[0], 0);
    EXPECT_EQ(ops.coin.values[2], 3);
    ASSERT_EQ(ops.players.players.size(), 1u);
    EXPECT_EQ(ops.players.players[0].name, "tester");
    // Seat, online, account: the client alone, at the first seat.
    EXPECT_EQ(ops.players.players[0].ids[0], 0);
    EXPECT_EQ(ops.players.players[0].ids[1], 1);
    EXPECT_EQ(ops.players.players[0].ids[2], 77);
    EXPECT_EQ(ops.position.values[1], 2);
    // The bitrate has no answer: the server may read it after the others' answers came.
    EXPECT_TRUE(waitFor(
        [&] {
            for (const auto& c : server->commands()) {
                if (c["op"] == "bitrate" && c["kbps"] == 3000) return true;
            }
            return false;
        },
        kPatience));
}

TEST_F(GsConnectFixture, AFirstStartGivesUpOnAServerThatRefusesWithinTheReachWindow) {
    // A game start's own time-out is a long one; a server that is not there
    // must not keep the player waiting for all of it, and what the start
    // says at the end is that the server refused, however the time ran out.
    startServer();
    auto d = description(VideoCodec::H264);
    server->stop();  // nobody listens there
    RetryLines retries;
    DeadlineClockReset reset;
    const struct {
        const char* name;
        int timeoutMs;
        bool driveTheClock;  // past the reach window at once, else the time-out runs out by itself
    } cases[] = {{"the reach window passes, far inside the start's time-out", 120000, true},
                 {"a start time-out shorter than the window runs out", 3000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tarnix::gs::resetDeadlineClock();
        const int triedBefore = retries.count;
        StartInBackground start(d, c.timeoutMs);
        if (c.driveTheClock) {
            ASSERT_TRUE(waitFor([&] { return retries.count >= triedBefore + 2; }, kPatience)) << "tried again";
            EXPECT_FALSE(start.returned.load());
            Tarnix::gs::advanceDeadlineClock(GsConnect::kReachWindow + 1s);
        }
        ASSERT_TRUE(waitFor([&] { return start.returned.load(); }, kPatience)) << "still trying";
        start.join();
        const Tarnix::ResultMessage& result = start.result;
        EXPECT_GE(retries.count, triedBefore + 2) << "tried again";
        EXPECT_EQ(result.s_Code, Tarnix::GsStart_ConnectFailed) << result.s_Desc;
        EXPECT_EQ(result.s_Desc.rfind("connect failed: ", 0), 0u) << result.s_Desc;
        EXPECT_EQ(result.s_Desc.find("timed out"), std::string::npos) << result.s_Desc;
        EXPECT_EQ(start.heard.count(1), 1);
        EXPECT_EQ(start.heard.count(2), 0);
    }
}

namespace {

struct DroppingOwner;

// The receiver and devices of a connection that one of them drops, from
// inside its call on one of the connection's own threads.
class DroppingNotify : public RecordingNotify {
public:
    explicit DroppingNotify(DroppingOwner& owner) : owner(owner) {}
    void notify(int code, void* data) override;
    int dropOn = -1;  // the notification whose call drops the connection

private:
    DroppingOwner& owner;
};

class DroppingRender : public Tarnix::I_VideoRender {
public:
    explicit DroppingRender(DroppingOwner& owner) : owner(owner) {}
    void render(const Tarnix::Video_DATA_OUT*) override;

private:
    DroppingOwner& owner;
};

class DroppingPlayer : public Tarnix::I_AudioPlayer {
public:
    explicit DroppingPlayer(DroppingOwner& owner) : owner(owner) {}
    void PauseAudio() override {}
    void ResumeAudio() override {}
    void PlayAudio(const Tarnix::Audio_DATA_OUT*) override;

private:
    DroppingOwner& owner;
};

// The connection's only owner.
struct DroppingOwner {
    enum { kIdle, kArmed, kTaken };
    std::atomic<int> state{kIdle};
    std::atomic<bool> dropped{false};
    std::atomic<bool> threadEnded{false};
    DroppingNotify receiver{*this};
    DroppingRender render{*this};
    DroppingPlayer player{*this};
    std::unique_ptr<GsConnect> connection = std::make_unique<GsConnect>();

    // The first call once armed drops the connection.
    void dropHere() {
        int armed = kArmed;
        if (!state.compare_exchange_strong(armed, kTaken)) return;
        connection.reset();
        dropped = true;
        cocos2d::testing::signalWhenThisThreadEnds(threadEnded);
    }
    // A case that fails before the drop still ends the connection before
    // its receiver and devices go.
    ~DroppingOwner() {
        int armed = kArmed;
        if (state.compare_exchange_strong(armed, kIdle) || armed == kIdle) {
            connection.reset();
        } else {
            waitFor([&] { return dropped.load(); }, kPatience);
        }
    }
};

void DroppingNotify::notify(int code, void* data) {
    RecordingNotify::notify(code, data);
    if (code == dropOn) owner.dropHere();
}

void DroppingRender::render(const Tarnix::Video_DATA_OUT*) { owner.dropHere(); }

void DroppingPlayer::PlayAudio(const Tarnix::Audio_DATA_OUT*) { owner.dropHere(); }

}  // namespace

TEST_F(GsConnectFixture, AConnectionDroppedInsideACallOnItsOwnThreadIsNotTouchedAfter) {
    startServer();
    enum class Where { NetworkDelayOnTheIoThread, RenderOnTheVideoThread, PlayOnTheAudioThread, SilenceOnTheTicker };
    const struct {
        const char* name;
        Where where;
    } cases[] = {{"the network delay's notification (I/O thread)", Where::NetworkDelayOnTheIoThread},
                 {"a picture's render (video thread)", Where::RenderOnTheVideoThread},
                 {"a block of sound's play (audio thread)", Where::PlayOnTheAudioThread},
                 {"the silent server's notification (ticker)", Where::SilenceOnTheTicker}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The decoders outlive the owner, as the game layer's do.
        auto decoder = makeDecoder(VideoCodec::H264);
        int error = 0;
        Tarnix::FFMpegAACDecoder sound(Tarnix::OutAudioType_PCM16, error);
        DroppingOwner owner;
        const bool silence = c.where == Where::SilenceOnTheTicker;
        owner.receiver.dropOn = silence ? Tarnix::GsNotify_Kicked
                                : c.where == Where::NetworkDelayOnTheIoThread ? Tarnix::GsNotify_NetworkDelay
                                                                              : -1;
        GsConnect& connection = *owner.connection;
        ASSERT_EQ(connection.Start(description(VideoCodec::H264), &owner.receiver, 5000).s_Code, 0);
        connection.ResetDevices(&sound);
        if (c.where == Where::PlayOnTheAudioThread) {
            connection.ResetDevices(&owner.player);
        } else {
            connection.ResetDevices(&player);
        }
        connection.ResetDevices(decoder.get());
        if (c.where == Where::RenderOnTheVideoThread) {
            connection.ResetDevices(&owner.render);
        } else {
            connection.ResetDevices(&render);
        }
        connection.SetUDPPacketTimeout(silence ? 30 : 300);
        connection.SwitchAVC(true, true, true);
        // From here on nothing on this thread touches the connection: it may
        // be gone at any moment.
        owner.state = DroppingOwner::kArmed;
        if (silence) server->stall(3s);
        ASSERT_TRUE(waitFor([&] { return owner.dropped.load(); }, kPatience));
        ASSERT_TRUE(waitFor([&] { return owner.threadEnded.load(); }, kPatience)) << "the thread that let go ended";
        if (silence) {
            EXPECT_EQ(owner.receiver.kick.reason, Tarnix::GsKick_RemoteSilent);
        }
    }
}
