// A partner who sends without end, against the local service on a state
// folder: each message stored through the IM server (a line of the state's
// journal; the whole state written once in ten thousand), then the service's
// end and its next start, which reads the conversation back at its bound.
// Counters: the stop's and the start's seconds, the folder's bytes after the
// end, the messages the state keeps and the process's resident memory
// before the end (the IM server's own copy of every message included).
#include "LocalService.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One folder for the process: the test authority of its services is kept there.
const std::string& folder() {
    static const std::string made = [] {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zerva-chat-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern + "/state";
    }();
    return made;
}

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    for (double kilobytes = 0; status >> key;) {
        if (key == "VmRSS:" && status >> kilobytes) return kilobytes / 1024;
    }
    return 0;
}

uintmax_t folderBytes() {
    uintmax_t bytes = 0;
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(folder(), ec)) {
        if (item.is_regular_file(ec)) bytes += item.file_size(ec);
    }
    return bytes;
}

double secondsOf(const std::function<void()>& step) {
    const auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void StoreMessagesThenStopAndStart(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    // Sent a thousand at a time, as a burst of a partner's client comes.
    std::vector<std::string> burst;
    for (int i = 0; i < 1000; ++i) burst.push_back("消息 " + std::to_string(i) + "：晚上一起玩吗？");
    localservice::ServiceOptions options;
    options.stateFolder = folder();
    double stopSeconds = 0, startSeconds = 0, resident = 0;
    size_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(folder());
        auto service = std::make_unique<localservice::LocalService>(options);
        std::string error;
        if (!service->start(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        for (size_t sent = 0; sent < count; sent += burst.size()) {
            const size_t now = std::min(burst.size(), count - sent);
            service->im().deliver("10002", "10001", std::vector<std::string>(burst.begin(), burst.begin() + now));
        }
        state.PauseTiming();
        resident = residentMegabytes();
        stopSeconds = secondsOf([&] { service.reset(); });
        std::filesystem::remove(folder() + "/ports.json");
        startSeconds = secondsOf([&] {
            service = std::make_unique<localservice::LocalService>(options);
            service->start(&error);
        });
        kept = service->withState([](Json::Value& s) { return s["chat"]["history"].size(); });
        service.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
    state.counters["stop_s"] = stopSeconds;
    state.counters["start_s"] = startSeconds;
    state.counters["folder_bytes"] = static_cast<double>(folderBytes());
    state.counters["kept"] = static_cast<double>(kept);
    state.counters["rss_mb"] = resident;
}

BENCHMARK(StoreMessagesThenStopAndStart)
    ->Arg(1000)
    ->Arg(20000)
    ->Arg(200000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
