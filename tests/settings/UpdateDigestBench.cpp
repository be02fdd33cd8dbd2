// Digesting an update file as the updater does before it keeps or hands
// over the file: in pieces, so the resident memory hardly grows with the
// file. Sizes in MiB; the resident growth over the run is reported as a
// counter.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/MD5.h"

namespace {

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

std::string makeFile(long mebibytes) {
    const std::string path = "/tmp/zerva-digest-bench-" + std::to_string(::getpid()) + ".bin";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> piece(1 << 20);
    for (size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>((i * 131) ^ (i >> 7));
    for (long i = 0; i < mebibytes; ++i) out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return path;
}

void DigestOfFile(benchmark::State& state) {
    const std::string path = makeFile(state.range(0));
    const long before = residentKiB();
    std::string digest;
    for (auto _ : state) {
        if (!MD5::hexDigestOfFile(path, digest)) state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(digest);
    }
    state.counters["resident_growth_KiB"] = static_cast<double>(residentKiB() - before);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * (1 << 20));
    std::remove(path.c_str());
}
BENCHMARK(DigestOfFile)->Arg(1)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
