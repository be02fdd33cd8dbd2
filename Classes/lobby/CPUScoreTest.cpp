/*
 * Times repeated decodes of one built-in H.265 picture and turns the count into a score. The
 * decoder and the clock come from the environment; an empty member falls back to the FFmpeg
 * decoder or the steady clock.
 */
#include "lobby/CPUScoreTest.h"

#include <glog/logging.h>

#include <chrono>

#include "lobby/CPUScoreSample.h"
#include "tarnix/decoder/FFMpegVideoDecoder.h"

namespace {

constexpr std::int64_t kWindowMs = 1000;

std::unique_ptr<Tarnix::I_VideoDecoder> makeH265Decoder() {
    int error = 0;
    return std::make_unique<Tarnix::FFMpegH265Decoder>(Tarnix::OutVideoType_RGBA, 2u, error);
}

std::int64_t steadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

const unsigned char* cpuScoreSample() { return kCpuScoreSample; }

std::size_t cpuScoreSampleLength() { return kCpuScoreSampleLength; }

int CPUScoreTest() { return CPUScoreTest({}); }

int CPUScoreTest(const CPUScoreTestEnvironment& environment) {
    LOG(INFO) << "CPUScoreTest Begin";
    const auto ticks = environment.ticks ? environment.ticks : steadyMilliseconds;
    std::unique_ptr<Tarnix::I_VideoDecoder> decoder =
        environment.makeDecoder ? environment.makeDecoder() : makeH265Decoder();

    // Read after the decoder is built, so its setup does not count as decoding time.
    const std::int64_t start = ticks();
    std::int64_t frames = 0;
    do {
        Tarnix::Video_DATA_IN in;
        in.pData = kCpuScoreSample;
        in.nDataLen = static_cast<int>(kCpuScoreSampleLength);
        Tarnix::Video_DATA_OUT out;
        // What the decoder answers does not matter: the benchmark counts calls.
        if (decoder) decoder->DecodeVideo(&in, &out);
        ++frames;
    } while (ticks() - start <= kWindowMs);
    const std::int64_t elapsed = ticks() - start;

    // Multiplied before the integer division to keep two decimals of the rate: 120 decodes in 1005
    // ms give 12000000 / 1005 = 11940, that is 119.40 a second.
    const int score = elapsed > 0 ? static_cast<int>(frames * 100000 / elapsed) : -1;
    LOG(INFO) << "CPUScoreTest End With " << score;
    return score;
}
