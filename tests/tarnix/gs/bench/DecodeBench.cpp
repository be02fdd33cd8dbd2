// Per-frame cost of decoding the 720p test clips, with and without the
// conversion to RGBA. `ffmpeg_bench.sh` prints ffmpeg's own figures for the
// same clips beside these.
#include "tarnix/decoder/FFMpegVideoDecoder.h"

#include "gameserver/Clip.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace zerva_test;

namespace {

void decodeClip(benchmark::State& state, VideoCodec codec, Tarnix::OutVideoType type) {
    VideoClip clip;
    std::string error;
    if (!clip.load(clipPath(codec, 1280, 720), codec, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const unsigned threads = static_cast<unsigned>(state.range(0));
    int openError = 0;
    std::unique_ptr<Tarnix::FFMpegVideoDecoder> decoder;
    if (codec == VideoCodec::H265) {
        decoder = std::make_unique<Tarnix::FFMpegH265Decoder>(type, threads, openError);
    } else {
        decoder = std::make_unique<Tarnix::FFMpegH264Decoder>(type, threads, openError);
    }
    if (openError != 0) {
        state.SkipWithError("decoder did not open");
        return;
    }
    std::size_t index = 0;
    for (auto _ : state) {
        if (index == clip.units().size()) {
            // Start over at the clip's first key frame.
            index = 0;
            decoder->Flush();
        }
        const auto& unit = clip.units()[index];
        Tarnix::Video_DATA_IN in;
        in.pData = clip.data(unit);
        in.nDataLen = static_cast<int>(unit.size);
        in.pts = static_cast<std::int64_t>(index);
        in.keyFrame = unit.key;
        Tarnix::Video_DATA_OUT out;
        benchmark::DoNotOptimize(decoder->DecodeVideo(&in, &out));
        benchmark::DoNotOptimize(out.pData);
        ++index;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(codec == VideoCodec::H265 ? "h265 720p" : "h264 720p");
}

void BM_DecodeYuvH264(benchmark::State& s) { decodeClip(s, VideoCodec::H264, Tarnix::OutVideoType_YUV420P); }
void BM_DecodeRgbaH264(benchmark::State& s) { decodeClip(s, VideoCodec::H264, Tarnix::OutVideoType_RGBA); }
void BM_DecodeYuvH265(benchmark::State& s) { decodeClip(s, VideoCodec::H265, Tarnix::OutVideoType_YUV420P); }
void BM_DecodeRgbaH265(benchmark::State& s) { decodeClip(s, VideoCodec::H265, Tarnix::OutVideoType_RGBA); }

// Time per iteration is time per frame; threads are slice threads.
BENCHMARK(BM_DecodeYuvH264)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeRgbaH264)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeYuvH265)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeRgbaH265)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
