// What a streamed game costs and how long its picture, sound and input take,
// against the test game server on 127.0.0.1, each figure beside its
// reference measured in the same run:
//
//   BM_Copy          the picture's copy into the player's back buffer
//   BM_Upload        the player's update (the buffer trade) and, with a
//                    display, the GL upload of the frame's draw
//   BM_PictureRoad   the CPU one picture costs from its coded unit to the
//                    player (decode, conversion, hand-over, update), one
//                    decoder thread, beside `ffmpeg -benchmark` decoding the
//                    same clip to RGBA on one thread, in alternating rounds,
//                    with the decoder alone as the floor
//   BM_Stream        the decode of each picture of the stream (H.264, H.265,
//                    720p, two slice threads) beside the same decoder on the
//                    clip alone, and the whole road of a picture: server to
//                    picture ready (decoded and handed over) and to screen
//                    (drawn by the next engine frame, which the picture
//                    wakes), the wait for that frame apart; sound blocks
//                    waiting ahead of each played one, underruns, and the
//                    device's pace beside the stream's (SDL's dummy driver
//                    and, for H.264, the wall clock asking instead); heap
//                    allocations per video frame and per audio block on the
//                    threads that handle them, and per engine frame on the
//                    UI thread
//   BM_InputToWire   a key event from the send call to its TLS record
//                    written to the socket and to the server, beside a bare
//                    eventfd hand-off to a polling thread
//
// Latencies are counters in microseconds (p50, p99); the label names the
// machine's load. The stream runs for ZERVA_BENCH_SECONDS (default 5) per
// codec.
#include "game/TarnixAudioPlayer.h"
#include "game/TarnixVideoPlayer.h"
#include "gameserver/Clip.h"
#include "gameserver/GameServer.h"

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "platform/CCFrameWake.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCTexture2D.h"
#include "tarnix/decoder/FFMpegAACDecoder.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"
#include "tarnix/gs/GsConnect.h"
#include "tarnix/gs/GsProtocol.h"
#include "tarnix/transport/Frame.h"
#include "testing/FramePump.h"

#include "BenchSupport.h"
#include "LibcAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace zerva_test;
using bench::Clock;
using bench::nowUs;
using bench::percentile;

typedef struct ssl_st SSL;

// ---- Heap allocations per thread ------------------------------------------
// glibc lets the program stand in for its allocator entry points; each
// thread counts its own calls. (Not under the sanitizers, which own them.)
namespace {
thread_local std::uint64_t threadAllocations = 0;
}
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* malloc(std::size_t size) {
    ++threadAllocations;
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    ++threadAllocations;
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    ++threadAllocations;
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    ++threadAllocations;
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    ++threadAllocations;
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    ++threadAllocations;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}
#define ZERVA_COUNTS_ALLOCATIONS 1
#endif

// ---- The client connection's socket and TLS calls ----------------------------
// Its I/O thread is known once it reports the stream running. Its reads
// count the allocations made in between (the frames of the last read): the
// bench asks for a mark, and the thread takes its own count at its next read,
// so the figure never mixes two threads' counts. An input frame is on the
// wire when the TLS record that carries it has been written to the socket,
// whichever thread wrote it.
namespace {
std::atomic<unsigned long> clientIoThread{0};
std::atomic<std::uint64_t> ioReads{0};
std::atomic<bool> ioMarkWanted{false};
std::atomic<bool> ioMarked{false};
std::atomic<std::uint64_t> ioAllocationsAtMark{0};
std::atomic<std::uint64_t> ioAllocationsLatest{0};
constexpr std::size_t kMaxInputs = 1 << 14;
std::array<std::int64_t, kMaxInputs> wireAt{};
std::atomic<std::size_t> wireCount{0};
[[maybe_unused]] bool onClientIo() { return clientIoThread.load(std::memory_order_relaxed) == pthread_self(); }

bool isInputFrame(const void* buffer, int length) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    return length >= static_cast<int>(Tarnix::transport::kFrameHeaderSize) &&
           ((bytes[4] << 8) | bytes[5]) == Tarnix::gs::kInput;
}
} // namespace

extern "C" int SSL_write(SSL* ssl, const void* buffer, int length) {
    using Write = int (*)(SSL*, const void*, int);
    static const auto real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "SSL_write"));
    const int written = real(ssl, buffer, length);
    if (written > 0 && isInputFrame(buffer, length)) {
        const std::int64_t at = nowUs();
        const std::size_t i = wireCount.load(std::memory_order_relaxed);
        if (i < kMaxInputs) {
            wireAt[i] = at;
            wireCount.store(i + 1, std::memory_order_release);
        }
    }
    return written;
}

#ifdef ZERVA_COUNTS_ALLOCATIONS
extern "C" ssize_t recv(int fd, void* buffer, std::size_t length, int flags) {
    if (onClientIo()) {
        const std::uint64_t count = threadAllocations;
        if (ioMarkWanted.exchange(false, std::memory_order_acq_rel)) {
            ioAllocationsAtMark.store(count, std::memory_order_relaxed);
            ioMarked.store(true, std::memory_order_release);
        }
        ioReads.fetch_add(1, std::memory_order_relaxed);
        ioAllocationsLatest.store(count, std::memory_order_release);
    }
    return static_cast<ssize_t>(syscall(SYS_recvfrom, fd, buffer, length, flags, nullptr, nullptr));
}
#endif

namespace {

// A positive count from the environment, else the fallback.
int countFromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    const int count = text ? std::atoi(text) : fallback;
    return count > 0 ? count : fallback;
}

int benchSeconds() { return countFromEnvironment("ZERVA_BENCH_SECONDS", 5); }

std::unique_ptr<Tarnix::FFMpegVideoDecoder> makeDecoder(VideoCodec codec, unsigned threads,
                                                         Tarnix::OutVideoType kind = Tarnix::OutVideoType_RGBA) {
    int error = 0;
    if (codec == VideoCodec::H265) return std::make_unique<Tarnix::FFMpegH265Decoder>(kind, threads, error);
    return std::make_unique<Tarnix::FFMpegH264Decoder>(kind, threads, error);
}

// The clip's unit i as the connection hands it to the decoder.
Tarnix::Video_DATA_IN unitIn(const VideoClip& clip, std::size_t i) {
    const auto& unit = clip.units()[i];
    Tarnix::Video_DATA_IN in;
    in.pData = clip.data(unit);
    in.nDataLen = static_cast<int>(unit.size);
    in.pts = static_cast<std::int64_t>(i);
    in.keyFrame = unit.key;
    return in;
}

// The 720p clip's first picture, decoded.
struct FirstPicture {
    std::vector<std::uint8_t> pixels;
    Tarnix::Video_DATA_OUT frame;
    bool ok = false;
    explicit FirstPicture(VideoCodec codec) {
        VideoClip clip;
        if (!clip.load(clipPath(codec, 1280, 720), codec)) return;
        auto decoder = makeDecoder(codec, 2);
        Tarnix::Video_DATA_IN in = unitIn(clip, 0);
        Tarnix::Video_DATA_OUT out;
        if (decoder->DecodeVideo(&in, &out) != 0) return;
        pixels.assign(out.pData, out.pData + out.nDataLen);
        frame = out;
        frame.pData = pixels.data();
        ok = true;
    }
};

// ---- Per-frame costs ---------------------------------------------------------

void BM_Copy(benchmark::State& state) {
    cocos2d::testing::FramePump pump;
    FirstPicture picture(VideoCodec::H264);
    TarnixVideoPlayer* player = TarnixVideoPlayer::create(1280, 720);
    if (!picture.ok || !player) {
        state.SkipWithError("no picture");
        return;
    }
    player->retain();
    for (auto _ : state) player->render(&picture.frame);
    cocos2d::FrameWake::take();
    player->release();
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(picture.pixels.size()));
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMicrosecond);

void BM_Upload(benchmark::State& state) {
    cocos2d::testing::FramePump pump;
    const bool window = cocos2d::GLViewImpl::hasDisplay();
    cocos2d::GLView* view = nullptr;
    if (window) {
        setenv("ZERVA_WINDOW", "1", 1);
        view = cocos2d::GLViewImpl::createWithRect("bench", cocos2d::Rect(0, 0, 1280, 720));
        cocos2d::Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(1920, 1080, cocos2d::ResolutionPolicy::SHOW_ALL);
    }
    FirstPicture picture(VideoCodec::H264);
    TarnixVideoPlayer* player = TarnixVideoPlayer::create(1280, 720);
    if (!picture.ok || !player) {
        state.SkipWithError("no picture");
        return;
    }
    player->setScale(1.5f);
    player->setPosition(cocos2d::Vec2(960, 540));
    auto* scene = cocos2d::Scene::create();
    scene->addChild(player);
    cocos2d::Director::getInstance()->runWithScene(scene);
    for (auto _ : state) {
        state.PauseTiming();
        player->render(&picture.frame);
        state.ResumeTiming();
        player->update(0);
        if (window) cocos2d::Director::getInstance()->drawScene();
    }
    cocos2d::FrameWake::take();
    state.SetLabel(dynamic_cast<cocos2d::GLViewImpl*>(view) ? "update + draw with the GL upload"
                                                            : "update only (no display)");
}
BENCHMARK(BM_Upload)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The transport's reader on a stream of pictures and sound as the game
// server sends them: allocations per frame once its buffers are warm.
void BM_ReadFrames(benchmark::State& state) {
    VideoClip clip;
    AudioClip tone;
    if (!clip.load(clipPath(VideoCodec::H264, 1280, 720), VideoCodec::H264) || !tone.load(tonePath())) {
        state.SkipWithError("no clips");
        return;
    }
    std::string wire;
    std::size_t frames = 0;
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const auto& unit = clip.units()[i];
        std::string video = Tarnix::gs::encodeVideoHeader({i, unit.key, 1280, 720});
        video.append(reinterpret_cast<const char*>(clip.data(unit)), unit.size);
        wire += Tarnix::transport::encodeFrame(Tarnix::gs::kVideo, video);
        for (int a = 0; a < 2; ++a) {
            const auto& frame = tone.frames()[(2 * i + static_cast<std::size_t>(a)) % tone.frames().size()];
            std::string audio(8, '\0');
            audio.append(reinterpret_cast<const char*>(tone.data(frame)), frame.size);
            wire += Tarnix::transport::encodeFrame(Tarnix::gs::kAudio, audio);
        }
        frames += 3;
    }
    Tarnix::transport::FrameDecoder decoder;
    std::vector<Tarnix::transport::Frame> out;
    std::string kept; // a handler keeps each payload and hands back the one it kept before
    // Reads of a few kilobytes, as a live stream's come (a frame or two each).
    constexpr std::size_t kRead = 4096;
    auto readAll = [&] {
        for (std::size_t at = 0; at < wire.size(); at += kRead) {
            decoder.feed(wire.data() + at, std::min<std::size_t>(kRead, wire.size() - at), out);
            for (auto& frame : out) frame.payload.swap(kept);
            decoder.recycle(out);
        }
    };
    readAll(); // warm: every buffer has met the largest picture
    readAll();
    const std::uint64_t before = threadAllocations;
    std::uint64_t reads = 0;
    for (auto _ : state) {
        readAll();
        ++reads;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(threadAllocations - before) / static_cast<double>(reads * frames);
    state.SetItemsProcessed(static_cast<std::int64_t>(reads * frames));
}
BENCHMARK(BM_ReadFrames)->Unit(benchmark::kMillisecond);

// ---- A picture's CPU, beside ffmpeg's -----------------------------------------

int benchRounds() { return countFromEnvironment("ZERVA_BENCH_ROUNDS", 5); }

// CPU per unit of one pass over the clip on this thread: decode alone, or
// decode and the player's part (render and update) when a player is given.
double passCpuUs(const VideoClip& clip, VideoCodec codec, Tarnix::OutVideoType kind, TarnixVideoPlayer* player,
                 std::vector<double>* perUnit) {
    auto decoder = makeDecoder(codec, 1, kind);
    double total = 0;
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const Tarnix::Video_DATA_IN in = unitIn(clip, i);
        Tarnix::Video_DATA_OUT out;
        const double t0 = bench::threadCpuUs();
        if (decoder->DecodeVideo(&in, &out) == 0 && player) player->render(&out);
        if (player) player->update(0);
        const double spent = bench::threadCpuUs() - t0;
        total += spent;
        if (perUnit) perUnit->push_back(spent);
    }
    return clip.units().empty() ? -1 : total / static_cast<double>(clip.units().size());
}

// Every unit of the 720p clip on one thread, as the stream's video thread and
// the UI thread between them handle it: decode and conversion (one decoder
// thread), the hand-over to the player and the player's update, for the RGBA
// path (conversion on the CPU) and for the planes (conversion on the GPU:
// here, headless, only what the CPU does for it; the driver's copy of the
// upload is not in it). Counted in CPU time of this thread, so the
// machine's other load stays out of it. A virtual machine's CPU time still
// wanders by a fifth from pass to pass, so the clip is taken in rounds (
// ZERVA_BENCH_ROUNDS, default 5): the decoder alone, the whole road, then
// ffmpeg, each round's ratio against ffmpeg's pass of that round, and the
// medians reported. The decoder alone against ffmpeg is the floor no
// conversion or upload can go under.
void BM_PictureRoad(benchmark::State& state) {
    const auto codec = state.range(0) == 265 ? VideoCodec::H265 : VideoCodec::H264;
    const auto kind = static_cast<Tarnix::OutVideoType>(state.range(1));
    VideoClip clip;
    const std::string path = clipPath(codec, 1280, 720);
    if (!clip.load(path, codec)) {
        state.SkipWithError("no clip");
        return;
    }
    cocos2d::testing::FramePump pump;
    TarnixVideoPlayer* player = TarnixVideoPlayer::create(1280, 720);
    if (!player) {
        state.SkipWithError("no player");
        return;
    }
    player->retain();
    std::vector<double> cpu, road, alone, ffmpegCpu, ffmpegWall, ratio, floorRatio;
    std::vector<double> nativeCpu, nativeRatio, nativeFloorRatio;
    for (auto _ : state) {
        for (int round = 0; round < benchRounds(); ++round) {
            alone.push_back(passCpuUs(clip, codec, kind, nullptr, nullptr));
            road.push_back(passCpuUs(clip, codec, kind, player, &cpu));
            const bench::FfmpegFigures ffmpeg = bench::ffmpegDecodeToRgba(path);
            ffmpegCpu.push_back(ffmpeg.cpuUsPerPicture);
            ffmpegWall.push_back(ffmpeg.wallUsPerPicture);
            if (ffmpeg.cpuUsPerPicture > 0) {
                ratio.push_back(road.back() / ffmpeg.cpuUsPerPicture);
                floorRatio.push_back(alone.back() / ffmpeg.cpuUsPerPicture);
            }
            const bench::FfmpegFigures native = bench::ffmpegDecodeNative(path);
            nativeCpu.push_back(native.cpuUsPerPicture);
            if (native.cpuUsPerPicture > 0) {
                nativeRatio.push_back(road.back() / native.cpuUsPerPicture);
                nativeFloorRatio.push_back(alone.back() / native.cpuUsPerPicture);
            }
        }
    }
    cocos2d::FrameWake::take();
    player->release();
    state.counters["rounds"] = static_cast<double>(road.size());
    state.counters["cpu_mean_us"] = percentile(road, 0.5);
    state.counters["cpu_p50_us"] = percentile(cpu, 0.5);
    state.counters["cpu_p99_us"] = percentile(cpu, 0.99);
    state.counters["decoder_alone_cpu_us"] = percentile(alone, 0.5);
    state.counters["ffmpeg_rgba_cpu_us"] = percentile(ffmpegCpu, 0.5);
    state.counters["ffmpeg_rgba_wall_us"] = percentile(ffmpegWall, 0.5);
    state.counters["cpu_to_ffmpeg"] = percentile(ratio, 0.5);
    state.counters["decoder_alone_to_ffmpeg"] = percentile(floorRatio, 0.5);
    // The planes path converts nothing on the CPU: its like is ffmpeg
    // decoding to the clip's own format.
    state.counters["ffmpeg_native_cpu_us"] = percentile(nativeCpu, 0.5);
    state.counters["cpu_to_ffmpeg_native"] = percentile(nativeRatio, 0.5);
    state.counters["decoder_alone_to_ffmpeg_native"] = percentile(nativeFloorRatio, 0.5);
    state.SetLabel(std::string(codec == VideoCodec::H265 ? "h265 720p, " : "h264 720p, ") +
                   (kind == Tarnix::OutVideoType_Planes ? "planes, " : "rgba, ") + bench::machineLoad() +
                   "; cpu_mean_us and the ratios are medians over the rounds");
}
BENCHMARK(BM_PictureRoad)
    ->Args({264, Tarnix::OutVideoType_RGBA})
    ->Args({264, Tarnix::OutVideoType_Planes})
    ->Args({265, Tarnix::OutVideoType_RGBA})
    ->Args({265, Tarnix::OutVideoType_Planes})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- The stream end to end -------------------------------------------------

constexpr std::size_t kMaxFrames = 4096;

// Picture ready (decoded and copied in) and shown, by pts.
class ProbePlayer : public TarnixVideoPlayer {
public:
    ProbePlayer() : TarnixVideoPlayer(1280, 720) {}
    void render(const Tarnix::Video_DATA_OUT* frame) override {
        // Before the picture is in: the engine frame it wakes reads it.
        latestPts = frame->pts;
        const std::uint64_t before = threadAllocations;
        TarnixVideoPlayer::render(frame);
        const std::int64_t at = nowUs();
        const std::size_t i = readyCount.load();
        if (i < kMaxFrames) {
            ready[i] = {frame->pts, at, threadAllocations, threadAllocations - before};
            readyCount = i + 1;
        }
    }
    void update(float dt) override {
        const std::int64_t pts = latestPts;
        const auto before = getTexture()->getGeneration();
        TarnixVideoPlayer::update(dt);
        if (getTexture()->getGeneration() != before) shownThisFrame = pts;
    }
    struct Ready {
        std::int64_t pts;
        std::int64_t us;
        std::uint64_t allocations;  // of the video thread so far
        std::uint64_t inPlayer;     // while the player copied this one
    };
    std::array<Ready, kMaxFrames> ready{};
    std::atomic<std::size_t> readyCount{0};
    std::atomic<std::int64_t> latestPts{-1};
    std::int64_t shownThisFrame = -1;
};

// Decode time by pts.
class TimedDecoder : public Tarnix::I_VideoDecoder {
public:
    TimedDecoder(VideoCodec codec, Tarnix::OutVideoType kind) : inner(makeDecoder(codec, 2, kind)) {}
    int DecodeVideo(const Tarnix::Video_DATA_IN* in, Tarnix::Video_DATA_OUT* out) override {
        const auto t0 = nowUs();
        const std::uint64_t before = threadAllocations;
        const int result = inner->DecodeVideo(in, out);
        const std::size_t i = count.load();
        if (i < kMaxFrames) {
            micros[i] = static_cast<double>(nowUs() - t0);
            pts[i] = result == 0 ? out->pts : -1;
            allocations[i] = static_cast<double>(threadAllocations - before);
            count = i + 1;
        }
        return result;
    }
    void setDeocdeErrorCallback(std::function<void(int)> callback) override {
        inner->setDeocdeErrorCallback(std::move(callback));
    }
    void SetOutputSize(int width, int height) override { inner->SetOutputSize(width, height); }
    void Flush() override { inner->Flush(); }
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> inner;
    std::array<double, kMaxFrames> micros{};
    std::array<std::int64_t, kMaxFrames> pts{};  // of the picture out, -1 for none
    std::array<double, kMaxFrames> allocations{};
    std::atomic<std::size_t> count{0};
};

// The sound decoder's allocations apart from the rest of the sound thread's.
class CountedAudioDecoder : public Tarnix::I_AudioDecoder {
public:
    CountedAudioDecoder() : inner(Tarnix::OutAudioType_PCM16, error) {}
    int DecodeAudio(const Tarnix::Audio_DATA_IN* in) override {
        const std::uint64_t before = threadAllocations;
        const int result = inner.DecodeAudio(in);
        allocations += threadAllocations - before;
        return result;
    }
    bool ReadBlock(Tarnix::Audio_DATA_OUT* out) override {
        const std::uint64_t before = threadAllocations;
        const bool got = inner.ReadBlock(out);
        allocations += threadAllocations - before;
        return got;
    }
    void Flush() override { inner.Flush(); }
    int error = 0;
    Tarnix::FFMpegAACDecoder inner;
    std::atomic<std::uint64_t> allocations{0};
};

// The sound device's clock replaced by the wall clock: the device paused (it
// then calls back no more), a thread of ours asks the ring for one block
// each block's length of time, on deadlines counted from its start, so a
// late wake-up is caught up and nothing drifts. SDL's dummy driver instead
// sleeps the block's length rounded down to whole milliseconds after each
// callback (21 ms for 21.33 ms of 48 kHz sound) plus however late it wakes:
// its pace is its own, not the sound's. Beside it, this tells whether the
// underruns are the driver's or the ring's.
class WallClockDevice {
public:
    WallClockDevice() = default;
    WallClockDevice(const WallClockDevice&) = delete;
    WallClockDevice& operator=(const WallClockDevice&) = delete;
    ~WallClockDevice() { stop(); }
    void start(cocos2d::AudioOutput& output) {
        output.setPaused(true);
        const std::uint64_t frames = cocos2d::AudioOutput::kBlockBytes / (2 * static_cast<std::uint64_t>(output.getChannels()));
        const auto period = std::chrono::nanoseconds(
            static_cast<std::int64_t>(frames * 1000000000ULL / static_cast<std::uint64_t>(output.getSampleRate())));
        thread = std::thread([this, &output, period] {
            std::array<std::uint8_t, cocos2d::AudioOutput::kBlockBytes> block{};
            for (auto due = Clock::now(); !stopping.load(std::memory_order_relaxed);) {
                output.fill(block.data(), block.size());
                due += period;
                std::this_thread::sleep_until(due);
            }
        });
    }
    // Before the device closes.
    void stop() {
        stopping = true;
        if (thread.joinable()) thread.join();
    }
    bool running() const { return thread.joinable(); }

private:
    std::atomic<bool> stopping{false};
    std::thread thread;
};

// Blocks waiting ahead of each played one, and the sound thread's allocations.
class ProbeSound : public TarnixAudioPlayer {
public:
    void PlayAudio(const Tarnix::Audio_DATA_OUT* block) override {
        WindowsAudioPlayer* device = getDevicePlayer();
        if (wantWallClock && device && !device->isClosed() && !wallClock.running()) wallClock.start(device->getOutput());
        const std::size_t i = count.load();
        const bool counted = device && !device->isClosed() && i < kMaxFrames;
        if (counted) {
            ahead[i] = static_cast<double>(device->getOutput().queuedBlocks());
            allocations[i] = threadAllocations;
            inDecoder[i] = decoderAllocations ? decoderAllocations->load() : 0;
            underruns[i] = device->getOutput().underruns();
            played[i] = device->getOutput().blocksPlayed();
            at[i] = nowUs();
        }
        const std::uint64_t before = threadAllocations;
        TarnixAudioPlayer::PlayAudio(block);
        if (counted) {
            inPlayer[i] = threadAllocations - before;
            count = i + 1;
        }
    }
    std::array<double, kMaxFrames> ahead{};
    std::array<std::uint64_t, kMaxFrames> allocations{};
    std::array<std::uint64_t, kMaxFrames> inPlayer{};
    std::array<std::uint64_t, kMaxFrames> inDecoder{}; // the sound decoder's count so far
    const std::atomic<std::uint64_t>* decoderAllocations = nullptr;
    std::array<std::uint64_t, kMaxFrames> underruns{};
    std::array<std::uint64_t, kMaxFrames> played{};  // blocks the device had taken
    std::array<std::int64_t, kMaxFrames> at{};
    std::atomic<std::size_t> count{0};
    bool wantWallClock = false; // set before the stream starts
    WallClockDevice wallClock;  // stops before the device player closes
};

// Knows the connection's I/O thread from its report that the stream runs.
class QuietNotify : public Tarnix::I_GsNotify {
public:
    void notify(int code, void*) override {
        if (code == Tarnix::GsNotify_Running) clientIoThread = pthread_self();
    }
};

// A running stream of the server's clip in that codec; false when it did not start.
bool startStream(Tarnix::GsConnect& connection, const GameServer& server, QuietNotify& notify, VideoCodec codec) {
    Tarnix::GsConnect::Description desc;
    desc.address = "127.0.0.1";
    desc.tcpPort = server.port();
    desc.tlsCaFile = GameServer::caFile();
    desc.loginToken = "bench";
    desc.videoDecodeFormat = codec == VideoCodec::H265 ? 2 : 1;
    return connection.Start(desc, &notify, 5000).s_Code == 0;
}

// The stream's decoder on the clip alone, unit after unit as fast as it goes:
// the reference under a picture's decode in the stream.
std::vector<double> decodeAlone(VideoCodec codec, Tarnix::OutVideoType kind) {
    std::vector<double> micros;
    VideoClip clip;
    if (!clip.load(clipPath(codec, 1280, 720), codec)) return micros;
    auto decoder = makeDecoder(codec, 2, kind);
    micros.reserve(clip.units().size());
    for (std::size_t i = 0; i < clip.units().size(); ++i) {
        const Tarnix::Video_DATA_IN in = unitIn(clip, i);
        Tarnix::Video_DATA_OUT out;
        const std::int64_t t0 = nowUs();
        decoder->DecodeVideo(&in, &out);
        micros.push_back(static_cast<double>(nowUs() - t0));
    }
    return micros;
}

// Who asks the ring for sound: the SDL driver's thread, or WallClockDevice.
constexpr int kSoundOnDriver = 0;
constexpr int kSoundOnWallClock = 1;

void BM_Stream(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto codec = state.range(0) == 265 ? VideoCodec::H265 : VideoCodec::H264;
    // The picture as planes (the GPU's conversion: headless, the player
    // only takes the frame over) or converted to RGBA on the CPU.
    const auto kind = static_cast<Tarnix::OutVideoType>(state.range(1));
    const bool wallClockSound = state.range(2) == kSoundOnWallClock;
    for (auto _ : state) {
        const std::vector<double> alone = decodeAlone(codec, kind);
        cocos2d::testing::FramePump pump;
        auto* director = cocos2d::Director::getInstance();
        director->setClock(nullptr); // the real clock: the stream runs in real time
        GameServer server;
        if (!server.start()) {
            state.SkipWithError("no game server");
            return;
        }
        auto* player = new ProbePlayer();
        player->init();
        auto* scene = cocos2d::Scene::create();
        scene->addChild(player);
        player->release();
        director->runWithScene(scene);
        TimedDecoder decoder(codec, kind);
        CountedAudioDecoder audioDecoder;
        ProbeSound sound;
        sound.decoderAllocations = &audioDecoder.allocations;
        sound.wantWallClock = wallClockSound;
        QuietNotify quiet;
        Tarnix::GsConnect connection;
        if (!startStream(connection, server, quiet, codec)) {
            state.SkipWithError("the stream did not start");
            return;
        }
        connection.ResetDevices(&audioDecoder);
        connection.ResetDevices(&sound);
        connection.ResetDevices(&decoder);
        connection.ResetDevices(static_cast<Tarnix::I_VideoRender*>(player));
        connection.SwitchAVC(true, true, true);
        const std::uint64_t readsBefore = ioReads;
        ioMarked = false;
        ioMarkWanted = true;
        const std::size_t sentBefore = server.sentVideo().size() + server.audioFramesSent();

        // The application's loop: ticks at 30 frames per second, and a frame
        // whenever a picture asks for one; as in the window, a frame is drawn
        // only when it shows something new.
        director->setDrawOnlyOnChange(true);
        const unsigned int drawnBefore = director->getTotalFrames();
        std::size_t engineFrames = 0;
        std::vector<std::pair<std::int64_t, std::int64_t>> shown; // pts, drawn at
        shown.reserve(kMaxFrames);
        std::vector<double> engineFrameAllocs;
        engineFrameAllocs.reserve(kMaxFrames);
        const auto start = Clock::now();
        const auto end = start + std::chrono::seconds(benchSeconds());
        // The engine's own buffers meet the stream in its first second.
        const auto warmUntil = start + std::min<Clock::duration>(std::chrono::seconds(1), (end - start) / 3);
        const auto interval = std::chrono::microseconds(33333);
        auto nextTick = Clock::now();
        while (Clock::now() < end) {
            player->shownThisFrame = -1;
            const std::uint64_t allocationsBefore = threadAllocations;
            director->mainLoop();
            ++engineFrames;
            const std::uint64_t inFrame = threadAllocations - allocationsBefore;
            if (Clock::now() > warmUntil && engineFrameAllocs.size() < kMaxFrames) {
                engineFrameAllocs.push_back(static_cast<double>(inFrame));
            }
            if (player->shownThisFrame >= 0) shown.emplace_back(player->shownThisFrame, nowUs());
            const auto now = Clock::now();
            if (now >= nextTick) nextTick = std::max(nextTick + interval, now);
            cocos2d::FrameWake::waitUntil(nextTick);
        }
        // Both counts are the I/O thread's own: no overflow from another's.
        // (Reported only where allocations are counted, not under the sanitizers.)
        const bool ioCounted = ioMarked.load(std::memory_order_acquire);
        [[maybe_unused]] const double ioAllocs =
            ioCounted ? static_cast<double>(ioAllocationsLatest.load(std::memory_order_acquire) -
                                            ioAllocationsAtMark.load(std::memory_order_relaxed))
                      : -1.0;
        [[maybe_unused]] const std::uint64_t reads = ioReads - readsBefore;

        [[maybe_unused]] const std::size_t mediaFrames =
            server.sentVideo().size() + server.audioFramesSent() - sentBefore;
        sound.wallClock.stop();
        connection.Stop(true);
        clientIoThread = 0;

        std::map<std::int64_t, std::int64_t> sentAt;
        for (const auto& v : server.sentVideo()) sentAt.emplace(static_cast<std::int64_t>(v.pts), v.sentUs);
        std::map<std::int64_t, std::int64_t> readyAt;
        std::vector<double> toReady, toScreen, frameWait, videoAllocs, playerAllocs, decodeAllocs;
        const std::size_t readyCount = player->readyCount;
        // The stream's first second (or third, in a short run) warms buffers and caches.
        const std::size_t warmFrames = std::min<std::size_t>(30, readyCount / 3);
        for (std::size_t i = 0; i < readyCount; ++i) {
            const auto& r = player->ready[i];
            readyAt.emplace(r.pts, r.us);
            auto sent = sentAt.find(r.pts);
            if (sent != sentAt.end() && i > warmFrames) toReady.push_back(static_cast<double>(r.us - sent->second));
            if (i > warmFrames) {
                videoAllocs.push_back(static_cast<double>(r.allocations - player->ready[i - 1].allocations));
                playerAllocs.push_back(static_cast<double>(r.inPlayer));
            }
        }
        for (const auto& s : shown) {
            auto sent = sentAt.find(s.first);
            auto ready = readyAt.find(s.first);
            if (sent == sentAt.end() || ready == readyAt.end() || s.first < static_cast<std::int64_t>(warmFrames)) continue;
            toScreen.push_back(static_cast<double>(s.second - sent->second));
            frameWait.push_back(static_cast<double>(s.second - ready->second));
        }
        std::vector<double> decodeUs(decoder.micros.begin(), decoder.micros.begin() + decoder.count.load());
        // What a picture spends between the server and ready besides its own
        // decode, picture by picture: the medians of two sets of different
        // pictures (the warm-up in one of them) say nothing of one picture.
        std::map<std::int64_t, double> decodeOf;
        for (std::size_t i = 0; i < decoder.count.load(); ++i) {
            if (decoder.pts[i] >= 0) decodeOf.emplace(decoder.pts[i], decoder.micros[i]);
        }
        std::vector<double> aboveDecode;
        for (std::size_t i = warmFrames + 1; i < readyCount; ++i) {
            const auto& r = player->ready[i];
            auto sent = sentAt.find(r.pts);
            auto decoded = decodeOf.find(r.pts);
            if (sent != sentAt.end() && decoded != decodeOf.end()) {
                aboveDecode.push_back(static_cast<double>(r.us - sent->second) - decoded->second);
            }
        }
        for (std::size_t i = warmFrames + 1; i < decoder.count.load(); ++i) decodeAllocs.push_back(decoder.allocations[i]);
        std::vector<double> ahead, audioAllocs, soundPlayerAllocs, soundDecoderAllocs;
        const std::size_t blocks = sound.count;
        const std::size_t warm = std::min<std::size_t>(48, blocks / 3);
        for (std::size_t i = warm + 1; i < blocks; ++i) {
            ahead.push_back(sound.ahead[i]);
            audioAllocs.push_back(static_cast<double>(sound.allocations[i] - sound.allocations[i - 1]));
            soundPlayerAllocs.push_back(static_cast<double>(sound.inPlayer[i]));
            soundDecoderAllocs.push_back(static_cast<double>(sound.inDecoder[i] - sound.inDecoder[i - 1]));
        }
        state.counters["decode_p50_us"] = percentile(decodeUs, 0.5);
        state.counters["ready_p50_us"] = percentile(toReady, 0.5);
        state.counters["ready_p99_us"] = percentile(toReady, 0.99);
        state.counters["screen_p50_us"] = percentile(toScreen, 0.5);
        state.counters["screen_p99_us"] = percentile(toScreen, 0.99);
        state.counters["frame_wait_p50_us"] = percentile(frameWait, 0.5);
        state.counters["frame_wait_p99_us"] = percentile(frameWait, 0.99);
        state.counters["frames_shown"] = static_cast<double>(shown.size());
        // Draws a picture: 1 when the ticks between pictures draw nothing.
        const unsigned int drawn = director->getTotalFrames() - drawnBefore;
        state.counters["engine_frames"] = static_cast<double>(engineFrames);
        state.counters["frames_drawn"] = static_cast<double>(drawn);
        state.counters["draws_per_picture"] =
            shown.empty() ? -1 : static_cast<double>(drawn) / static_cast<double>(shown.size());
        state.counters["sound_ahead_p50_blocks"] = percentile(ahead, 0.5);
        state.counters["sound_ahead_p99_blocks"] = percentile(ahead, 0.99);
        state.counters["sound_underruns"] =
            blocks > warm + 1 ? static_cast<double>(sound.underruns[blocks - 1] - sound.underruns[warm]) : -1;
        // Whose clock runs dry: the blocks a second the device takes beside
        // those the stream brings (the server paces them on its clock).
        if (blocks > warm + 1 && sound.at[blocks - 1] > sound.at[warm]) {
            const double seconds = static_cast<double>(sound.at[blocks - 1] - sound.at[warm]) / 1e6;
            // The device asks a block a callback: those it played and those
            // it had to play silence for.
            const double asked = static_cast<double>(sound.played[blocks - 1] - sound.played[warm] +
                                                     sound.underruns[blocks - 1] - sound.underruns[warm]);
            state.counters["sound_device_blocks_per_s"] = asked / seconds;
            state.counters["sound_stream_blocks_per_s"] = static_cast<double>(blocks - 1 - warm) / seconds;
        }
        state.counters["decode_alone_p50_us"] = percentile(alone, 0.5);
        state.counters["decode_alone_p99_us"] = percentile(alone, 0.99);
        state.counters["decode_p99_us"] = percentile(decodeUs, 0.99);
        state.counters["ready_above_decode_p50_us"] = percentile(aboveDecode, 0.5);
        state.counters["ready_above_decode_p99_us"] = percentile(aboveDecode, 0.99);
#ifdef ZERVA_COUNTS_ALLOCATIONS
        auto mean = [](const std::vector<double>& v) {
            double total = 0;
            for (double x : v) total += x;
            return v.empty() ? -1.0 : total / static_cast<double>(v.size());
        };
        const double videoThread = mean(videoAllocs), videoDecoder = mean(decodeAllocs);
        auto apart = [](double whole, double part) { return whole < 0 || part < 0 ? -1.0 : whole - part; };
        // Ours: the reader, the connection's media loops and the outputs;
        // FFmpeg's own buffer references are the decoders' figures.
        state.counters["allocs_per_video_frame_player"] = mean(playerAllocs);
        state.counters["allocs_per_video_frame_outside_decoder"] = apart(videoThread, videoDecoder);
        state.counters["allocs_per_video_frame_in_ffmpeg"] = videoDecoder;
        const double soundThread = mean(audioAllocs);
        const double soundDecoder = mean(soundDecoderAllocs);
        state.counters["allocs_per_audio_block_player"] = mean(soundPlayerAllocs);
        state.counters["allocs_per_audio_block_outside_decoder"] = apart(soundThread, soundDecoder);
        state.counters["allocs_per_audio_block_in_ffmpeg"] = soundDecoder;
        // The reader's media path allocates nothing (BM_ReadFrames); what it
        // shows here are the control messages of the second (pong, statistics).
        state.counters["allocs_per_media_frame_reader"] =
            mediaFrames && ioAllocs >= 0 ? ioAllocs / static_cast<double>(mediaFrames) : -1;
        state.counters["allocs_per_engine_frame_ui"] = mean(engineFrameAllocs);
        state.counters["allocs_per_engine_frame_ui_max"] =
            engineFrameAllocs.empty() ? -1 : *std::max_element(engineFrameAllocs.begin(), engineFrameAllocs.end());
        state.counters["reads"] = static_cast<double>(reads);
#endif
        cocos2d::FrameWake::take();
    }
    state.SetLabel(std::string(codec == VideoCodec::H265 ? "h265 720p30, " : "h264 720p30, ") +
                   (kind == Tarnix::OutVideoType_Planes ? "planes, " : "rgba, ") +
                   (wallClockSound ? "sound on the wall clock, " : "sound on SDL's dummy driver, ") +
                   bench::machineLoad());
}
BENCHMARK(BM_Stream)
    ->Args({264, Tarnix::OutVideoType_Planes, kSoundOnDriver})
    ->Args({265, Tarnix::OutVideoType_Planes, kSoundOnDriver})
    ->Args({264, Tarnix::OutVideoType_RGBA, kSoundOnDriver})
    ->Args({265, Tarnix::OutVideoType_RGBA, kSoundOnDriver})
    ->Args({264, Tarnix::OutVideoType_Planes, kSoundOnWallClock})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// ---- Input -------------------------------------------------------------------

void BM_InputToWire(benchmark::State& state) {
    GameServer server;
    if (!server.start()) {
        state.SkipWithError("no game server");
        return;
    }
    QuietNotify quiet;
    Tarnix::GsConnect connection;
    if (!startStream(connection, server, quiet, VideoCodec::H264)) {
        state.SkipWithError("the stream did not start");
        return;
    }
    connection.SwitchAVC(true, true, true);
    std::vector<std::int64_t> sentAt;
    sentAt.reserve(kMaxInputs);
    // The stream's first frames have passed: from here on the I/O thread is known.
    server.waitFor([&] { return clientIoThread != 0; }, std::chrono::seconds(2));
    const std::size_t wireBefore = wireCount;
    bench::HandOff handOff;
    std::vector<double> handOffs;
    handOffs.reserve(kMaxInputs);
    for (auto _ : state) {
        sentAt.push_back(nowUs());
        connection.SendKeyEvent(87, sentAt.size() % 2 ? Tarnix::Action_Press : Tarnix::Action_Release);
        // A key a millisecond: faster than hands, slow enough not to queue;
        // half way, the bare hand-off on the same loaded machine.
        const auto half = Clock::now() + std::chrono::microseconds(500);
        while (Clock::now() < half) std::this_thread::yield();
        handOffs.push_back(handOff.once());
        const auto next = half + std::chrono::microseconds(500);
        while (Clock::now() < next) std::this_thread::yield();
    }
    server.waitFor([&] { return server.inputs().size() >= sentAt.size(); }, std::chrono::seconds(5));
    std::vector<double> toWire, toServer;
    const auto inputs = server.inputs();
    const std::size_t wired = wireCount - wireBefore;
    for (std::size_t i = 0; i < sentAt.size(); ++i) {
        if (i < wired) toWire.push_back(static_cast<double>(wireAt[wireBefore + i] - sentAt[i]));
        if (i < inputs.size()) toServer.push_back(static_cast<double>(inputs[i].receivedUs - sentAt[i]));
    }
    connection.Stop(true);
    clientIoThread = 0;
    state.counters["wire_p50_us"] = percentile(toWire, 0.5);
    state.counters["wire_p99_us"] = percentile(toWire, 0.99);
    state.counters["server_p50_us"] = percentile(toServer, 0.5);
    state.counters["server_p99_us"] = percentile(toServer, 0.99);
    state.counters["handoff_p50_us"] = percentile(handOffs, 0.5);
    state.counters["handoff_p99_us"] = percentile(handOffs, 0.99);
    state.SetLabel(bench::machineLoad());
}
BENCHMARK(BM_InputToWire)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
