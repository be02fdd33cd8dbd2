#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace Tarnix {
class I_VideoDecoder;
}

// What the decode benchmark uses of the world, replaceable in tests.
struct CPUScoreTestEnvironment {
    // The software H.265 decoder of the stream (RGBA output, two threads).
    std::function<std::unique_ptr<Tarnix::I_VideoDecoder>()> makeDecoder;
    // A millisecond tick counter: the steady clock.
    std::function<std::int64_t()> ticks;
};

// How fast this computer decodes H.265 in software, as one number: a built-in
// 1024 x 576 key picture is decoded again and again for just over a second,
// and the score is a hundred times the decodes per second (every call
// counts, whatever the decoder answers); -1 when no time was measured.
// Blocks the calling thread (the pre-start chain's worker) for that second.
int CPUScoreTest();
int CPUScoreTest(const CPUScoreTestEnvironment& environment);

// The built-in sample: one H.265 key picture (VPS, SPS, PPS, IDR) in Annex B.
const unsigned char* cpuScoreSample();
std::size_t cpuScoreSampleLength();
