/*
 * Supplies the clock, the percentile and load figures, and two reference costs that benchmarks set
 * their results against. The hand-off reference keeps one polling thread alive for the object's
 * lifetime: the caller writes to an eventfd, the thread stamps its wake time and raises a counter,
 * and the caller spins on that counter. The ffmpeg reference runs the command-line tool through a
 * shell and parses its printed text. Failures come back as -1 figures, not exceptions.
 */
#include "BenchSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

namespace bench {

std::int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    // The index is p times the count, rounded down, without interpolation: 4 values at 0.5 give
    // index 2, the upper of the middle pair. The clamp keeps p = 1 inside the vector.
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return values[at];
}

std::string machineLoad() {
    std::ifstream in("/proc/loadavg");
    double load = -1;
    in >> load;
    std::ostringstream out;
    out.precision(3);
    out << "load " << load << " on " << std::thread::hardware_concurrency() << " cores";
    return out.str();
}

HandOff::HandOff() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (wakeFd_ >= 0) thread_ = std::thread([this] { run(); });
}

HandOff::~HandOff() {
    // Set before the write, so the thread that the write wakes finds the flag and leaves its loop.
    // The descriptor is closed only after the join, because run() still polls it until then.
    stop_ = true;
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void HandOff::run() {
    while (!stop_) {
        pollfd item{wakeFd_, POLLIN, 0};
        if (::poll(&item, 1, -1) <= 0) continue;
        std::uint64_t value = 0;
        // One read takes the eventfd's whole count; the next fails because the descriptor is
        // non-blocking, which ends the loop.
        while (::read(wakeFd_, &value, sizeof value) > 0) {
        }
        wokeAt_.store(nowUs(), std::memory_order_relaxed);
        // The release pairs with the acquire in once(): whoever sees the new count also sees the
        // time stored before it.
        wakes_.fetch_add(1, std::memory_order_release);
    }
}

double HandOff::once() {
    if (wakeFd_ < 0) return -1;
    // Read before the write; a wake that came first would otherwise be missed and the loop would
    // run to its deadline.
    const std::uint64_t before = wakes_.load(std::memory_order_acquire);
    const std::int64_t sent = nowUs();
    const std::uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) != sizeof one) return -1;
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (wakes_.load(std::memory_order_acquire) == before) {
        if (Clock::now() > deadline) return -1;
        std::this_thread::yield();
    }
    return static_cast<double>(wokeAt_.load(std::memory_order_relaxed) - sent);
}

namespace {

FfmpegFigures ffmpegDecode(const std::string& clip, const std::string& output);

} // namespace

FfmpegFigures ffmpegDecodeToRgba(const std::string& clip) {
    return ffmpegDecode(clip, "-sws_flags bilinear -pix_fmt rgba");
}

FfmpegFigures ffmpegDecodeNative(const std::string& clip) { return ffmpegDecode(clip, ""); }

namespace {

FfmpegFigures ffmpegDecode(const std::string& clip, const std::string& outputOptions) {
    FfmpegFigures figures;
    // The clip's path is the build's own; quoted for the shell all the same.
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and reopens it: a'b becomes 'a'\''b'.
    for (char c : clip) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    const std::string command = "ffmpeg -hide_banner -nostdin -benchmark -threads 1 -i " + quoted + " " +
                                outputOptions + " -f null - 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return figures;
    std::string output;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get())) output += buffer.data();
    // The progress line is rewritten with carriage returns; the last count wins.
    int pictures = 0;
    for (std::size_t at = output.find("frame="); at != std::string::npos; at = output.find("frame=", at + 6)) {
        std::sscanf(output.c_str() + at, "frame=%d", &pictures);
    }
    double user = 0, system = 0, real = 0;
    const std::size_t bench = output.rfind("bench: utime=");
    if (bench == std::string::npos || pictures <= 0 ||
        std::sscanf(output.c_str() + bench, "bench: utime=%lfs stime=%lfs rtime=%lfs", &user, &system, &real) != 3) {
        return figures;
    }
    figures.pictures = pictures;
    // Seconds to microseconds per picture: 1.5 s user and 0.5 s system over 100 pictures give
    // 20000.
    figures.cpuUsPerPicture = (user + system) * 1e6 / pictures;
    figures.wallUsPerPicture = real * 1e6 / pictures;
    return figures;
}

} // namespace

} // namespace bench
