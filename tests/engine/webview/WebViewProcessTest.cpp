// What the web engine leaves when the program ends, and a machine where it
// cannot run: each in a program of its own (WebViewProbe.cpp).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WebViewTestSupport.h"
#include "testing/Patience.h"

namespace {

struct Probe {
    std::map<std::string, std::string> said;
    std::string output; // every line, the log's among them when asked for
    int status = -1;
};

// `environment` goes before the command ("NAME=value "); `withLog` adds
// the probe's log to its output.
Probe runProbe(const std::string& mode, const std::string& environment = std::string(), bool withLog = false) {
    Probe probe;
    const std::string command =
        environment + std::string(ZERVA_WEBVIEW_PROBE) + " " + mode + (withLog ? " 2>&1" : "");
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return probe;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        probe.output += text;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        const size_t equals = text.find('=');
        if (equals != std::string::npos) probe.said[text.substr(0, equals)] = text.substr(equals + 1);
    }
    probe.status = ::pclose(out);
    return probe;
}

bool allEnded(const std::vector<int>& pids, std::chrono::seconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    for (;;) {
        bool all = true;
        for (int pid : pids) all = all && webviewtest::processEnded(pid);
        if (all) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

TEST(WebViewProcesses, EndWithTheProgramWhetherItEndsTheEngineOrDies) {
    for (const char* mode : {"end", "kill"}) {
        SCOPED_TRACE(mode);
        const Probe probe = runProbe(mode);
        ASSERT_EQ(probe.said.count("shown"), 1u) << "the probe did not run";
        EXPECT_EQ(probe.said.at("shown"), "1");
        std::vector<int> pids;
        std::istringstream list(probe.said.count("pids") ? probe.said.at("pids") : "");
        for (int pid = 0; list >> pid;) pids.push_back(pid);
        EXPECT_GE(pids.size(), 1u) << "the page ran in a process of WebKit's";
        if (std::string(mode) == "end") {
            EXPECT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0) << probe.status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(probe.status) || (WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 137))
                << probe.status;
        }
        EXPECT_TRUE(allEnded(pids, cocos2d::testing::kPatience));
    }
}

// The cookies, the HSTS list, the caches: every file the engine and its
// processes keep is the user's alone (0600, in 0700 folders), those an
// older run left open to all included, while the program keeps its own
// mask for what it makes itself.
TEST(WebViewProcesses, WhatTheEngineKeepsIsTheUsersAlone) {
    const Probe probe = runProbe("files");
    ASSERT_EQ(probe.said.count("folder"), 1u) << "the probe did not run";
    EXPECT_EQ(probe.said.at("shown"), "1");
    EXPECT_EQ(probe.said.at("cookies"), "1");
    EXPECT_EQ(probe.said.at("mask"), "022");
    const std::filesystem::path folder = probe.said.at("folder");
    std::vector<std::string> seen;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        struct stat info {};
        ASSERT_EQ(::lstat(entry.path().c_str(), &info), 0) << entry.path();
        if (S_ISLNK(info.st_mode)) continue;
        seen.push_back(entry.path().lexically_relative(folder).string());
        EXPECT_EQ(info.st_mode & 077, 0u) << entry.path() << " is " << std::oct << (info.st_mode & 0777);
        if (S_ISDIR(info.st_mode)) {
            EXPECT_EQ(info.st_mode & 0700, 0700u) << entry.path();
        }
    }
    for (const char* kept : {"data/cookies.sqlite", "cache/hsts-storage.sqlite", "cache/older/entry", "left.sqlite"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), kept), seen.end()) << kept;
    }
    std::filesystem::remove_all(folder.parent_path().parent_path());
}

TEST(WebViewProcesses, WithoutEglTheEngineSaysWhyAndEveryLoadFails) {
    const Probe probe = runProbe("no-egl");
    ASSERT_EQ(probe.said.count("available"), 1u) << "the probe did not run";
    EXPECT_EQ(probe.said.at("available"), "0");
    EXPECT_NE(probe.said.at("failure").find("EGL"), std::string::npos) << probe.said.at("failure");
    EXPECT_EQ(probe.said.count("failed") ? probe.said.at("failed") : "", "1");
    EXPECT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0) << probe.status;
}

TEST(WebViewProcesses, WithoutItsModuleTheEngineSaysWhyAndEveryLoadFails) {
    // The engine looks for its module beside the library that holds it: the
    // same library, reached through a folder of its own, finds none there.
    char folder[] = "/tmp/zerva-webview-alone-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string library = std::string(folder) + "/libzerva_client.so";
    ASSERT_EQ(::symlink(ZERVA_CLIENT_LIBRARY, library.c_str()), 0);
    const Probe probe = runProbe("no-module", "LD_LIBRARY_PATH=" + std::string(folder) + " ", true);
    ::unlink(library.c_str());
    ::rmdir(folder);
    ASSERT_EQ(probe.said.count("available"), 1u) << "the probe did not run: " << probe.output;
    EXPECT_EQ(probe.said.at("available"), "0");
    const std::string missing = std::string(folder) + "/libzerva_web.so does not load";
    EXPECT_NE(probe.said.at("failure").find(missing), std::string::npos) << probe.said.at("failure");
    EXPECT_NE(probe.output.find("WebView: the web engine cannot run here: the web module"), std::string::npos)
        << probe.output;
    EXPECT_EQ(probe.said.count("failed") ? probe.said.at("failed") : "", "1");
    EXPECT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0) << probe.status;
}

}  // namespace
