#pragma once
// What the stream's benchmarks share: the clock, percentiles, the machine's
// load beside every timing, and the references a figure is set against in
// the same run (a bare hand-off between two threads, ffmpeg's own decode).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

std::int64_t nowUs();
// CPU time of the calling thread, in microseconds.
double threadCpuUs();

// The p-th fraction of the values (0.5: the median); -1 without any.
double percentile(std::vector<double> values, double p);

// "load 12.3 on 15 cores": the one-minute load average, for the label of
// every figure measured in real time.
std::string machineLoad();

// The bare cost of waking another thread: a thread that waits in poll on an
// eventfd, as the connection's I/O thread does, and notes when a write to it
// woke it. The floor under any hand-off of input to a sending thread.
class HandOff {
public:
    HandOff();
    ~HandOff();
    HandOff(const HandOff&) = delete;
    HandOff& operator=(const HandOff&) = delete;

    // One hand-off: microseconds from the write until the poller ran; -1
    // when it did not wake within a second.
    double once();

private:
    void run();
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<std::int64_t> wokeAt_{0};
    std::atomic<std::uint64_t> wakes_{0};
    std::thread thread_;
};

// ffmpeg's own figures for decoding a clip to RGBA with the decoder's
// scaler flags (`ffmpeg -benchmark`, one thread): per picture, CPU (user and
// system) and wall time; -1 each when ffmpeg is not there or said nothing.
struct FfmpegFigures {
    double cpuUsPerPicture = -1;
    double wallUsPerPicture = -1;
    int pictures = 0;
};
FfmpegFigures ffmpegDecodeToRgba(const std::string& clip);
// The same decoding to the clip's own format (yuv420p): no conversion, as
// the planes path has none on the CPU.
FfmpegFigures ffmpegDecodeNative(const std::string& clip);

} // namespace bench
