// Per-picture cost of the video player on the 720p clip: decoding and
// conversion to RGBA on the stream's thread, the copy into the texture the
// renderer uploads, and the whole widget on a pumped director; with the heap
// allocations of our code per picture, which must be 0 once a video runs
// (FFmpeg's own buffers are its business). `ffmpeg_bench.sh` prints
// ffmpeg's figures for the same clip beside these.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "renderer/CCTexture2D.h"
#include "testing/FramePump.h"
#include "ui/UIVideoPlayer.h"
#include "ui/UIVideoStream.h"

namespace {

std::atomic<unsigned long long> g_allocations{0};

std::string clip() {
    const char* folder = std::getenv("ZERVA_CLIP_DIR");
    return std::string(folder && *folder ? folder : ZERVA_CLIP_DIR) + "/video_1280x720.mp4";
}

using cocos2d::experimental::ui::VideoPlayer;
using cocos2d::experimental::ui::VideoStream;

// One picture per iteration, taken as soon as the stream has it: decoding
// runs ahead on the stream's thread, so this is its throughput plus the
// copy into the texture.
void BM_StreamDecodesConvertsAndCopies720p(benchmark::State& state) {
    VideoStream::Options options;
    options.source = VideoStream::Source::LocalFile;
    options.address = clip();
    options.sound = false;
    VideoStream stream(options);
    cocos2d::Texture2D texture;
    VideoStream::Picture picture;
    unsigned long long allocations = 0;
    int64_t pictures = 0;
    for (auto _ : state) {
        while (!stream.peekPicture(picture)) {
            if (stream.status() == VideoStream::Status::Failed) {
                state.SkipWithError("the clip does not open");
                return;
            }
            if (stream.endOfStream()) stream.seek(0);
            std::this_thread::yield();
        }
        const unsigned long long before = g_allocations.load();
        texture.initWithRgbaRows(picture.pixels, picture.stride, picture.width, picture.height);
        stream.popPicture();
        // The first pictures size the texture once.
        if (++pictures > 2) allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations_per_picture"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(pictures - 2, 1)));
    state.SetLabel("h264 1280x720");
}

// The copy into the texture alone (the renderer's upload follows from it).
void BM_TextureTakes720pPicture(benchmark::State& state) {
    std::vector<uint8_t> pixels(1280u * 720u * 4u, 0x7f);
    cocos2d::Texture2D texture;
    for (auto _ : state) {
        texture.initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), cocos2d::Texture2D::PixelFormat::RGBA8888,
                             1280, 720, cocos2d::Size(1280, 720));
        benchmark::DoNotOptimize(texture.getGeneration());
    }
    state.SetItemsProcessed(state.iterations());
}

// The widget's own frame work, one iteration for each picture shown: its
// update (clock, picture queue, texture) as the director runs it every
// frame, with every heap allocation of any thread in between counted.
void BM_PlayerShows720pPicture(benchmark::State& state) {
    VideoPlayer::setSoundEnabled(false);
    cocos2d::testing::FramePump pump;
    auto* page = cocos2d::ZervaVirtualScene::create();
    cocos2d::Director::getInstance()->runWithScene(page);
    VideoPlayer* player = VideoPlayer::create();
    player->setContentSize(cocos2d::Size(1440, 810));
    page->addChild(player);
    pump.frames(1);
    player->setFileName(clip());
    player->play();
    unsigned long long allocations = 0;
    int64_t pictures = 0;
    for (auto _ : state) {
        const int shown = player->getPictureTimeMs();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        const unsigned long long before = g_allocations.load();
        while (player->getPictureTimeMs() == shown && std::chrono::steady_clock::now() < deadline) {
            if (!player->isPlaying()) player->replay();
            player->update(1.0f / 30.0f);
        }
        if (++pictures > 2) allocations += g_allocations.load() - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations_per_picture"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(pictures - 2, 1)));
}

BENCHMARK(BM_StreamDecodesConvertsAndCopies720p)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextureTakes720pPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayerShows720pPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// Every C++ heap allocation of the program passes here. (GCC cannot see
// that these two belong together.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
// The library's temporary buffers (stable_sort) take the no-throw form and
// give it back through the plain delete above: both must come from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

BENCHMARK_MAIN();
