// What the web engine leaves when the program ends, and a machine where it
// cannot run: each in a program of its own (WebViewProbe.cpp).
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WebViewTestSupport.h"

namespace {

struct Probe {
    std::map<std::string, std::string> said;
    int status = -1;
};

Probe runProbe(const std::string& mode) {
    Probe probe;
    const std::string command = std::string(ZERVA_WEBVIEW_PROBE) + " " + mode;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return probe;
    char line[4096];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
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
        EXPECT_TRUE(allEnded(pids, std::chrono::seconds(15)));
    }
}

TEST(WebViewProcesses, WithoutEglTheEngineSaysWhyAndEveryLoadFails) {
    const Probe probe = runProbe("no-egl");
    ASSERT_EQ(probe.said.count("available"), 1u) << "the probe did not run";
    EXPECT_EQ(probe.said.at("available"), "0");
    EXPECT_NE(probe.said.at("failure").find("EGL"), std::string::npos) << probe.said.at("failure");
    EXPECT_EQ(probe.said.count("failed") ? probe.said.at("failed") : "", "1");
    EXPECT_TRUE(WIFEXITED(probe.status) && WEXITSTATUS(probe.status) == 0) << probe.status;
}

}  // namespace
