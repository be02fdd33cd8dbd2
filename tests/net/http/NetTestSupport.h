#pragma once

// Shared fixture of the HTTP suites: a pumped director (this thread is the
// UI thread), a fresh writable folder, a test server and a fresh transfer
// worker per test.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/CCUserDefault.h"
#include "core/UserProfile.h"
#include "http/HttpTestServer.h"
#include "net/HttpSettings.h"
#include "net/HttpWorker.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime has it; GCC ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace nettest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

inline std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// What a request's callback was given, and where.
struct Outcome {
    bool called = false;
    int code = -100;
    std::string text;
    std::thread::id thread;
    int calls = 0;
};

inline std::function<void(int, const std::string&)> recordInto(Outcome& outcome) {
    return [&outcome](int code, const std::string& text) {
        outcome.called = true;
        outcome.code = code;
        outcome.text = text;
        outcome.thread = std::this_thread::get_id();
        ++outcome.calls;
    };
}

// The memory the process holds in KiB: its resident size, or under
// AddressSanitizer the allocator's own count of live blocks, since freed
// blocks wait in its quarantine (up to a quarter gigabyte) and would show as
// growth the program never had.
inline long residentKb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0L;
#endif
}

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zerva-net-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Preferences and data of the engine stay inside the test's folder.
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
        cocos2d::UserDefault::destroyInstance();
        UserProfile::destroyInstance();
        writable = root + "/writable/";
        std::filesystem::create_directories(writable, ec);
        cocos2d::FileUtils::getInstance()->setWritablePath(writable);
        HttpSettings::setCaFile("");
        ASSERT_TRUE(server.start());
        uiThread = std::this_thread::get_id();
    }

    void TearDown() override {
        HttpWorker::destroyInstance();
        server.stop();
        pump.frames(2);
        UserProfile::destroyInstance();
        cocos2d::UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Runs frames until `done` holds or the deadline passes.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = cocos2d::testing::kPatience) {
        return pump.runUntil(done, timeout);
    }

    // Waits, without running frames, until the worker holds and queues nothing.
    bool workerIdle(std::chrono::milliseconds timeout = cocos2d::testing::kPatience) {
        HttpWorker* worker = HttpWorker::getInstance();
        return cocos2d::testing::waitFor(
            [worker] { return worker->transferCount() == 0 && worker->pendingCount() == 0; }, timeout);
    }

    cocos2d::testing::FramePump pump;
    testserver::HttpTestServer server;
    std::string root;
    std::string writable;
    std::thread::id uiThread;
};

} // namespace nettest
