// Shared by the social call suites: a scratch home for the preferences, the
// test web API with a pumped UI thread, and the common request keys.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "api/CallPipeline.h"
#include "core/UserProfile.h"
#include "net/HttpWorker.h"
#include "net/NetEnvironment.h"
#include "platform/CCFileUtils.h"
#include "testing/FramePump.h"
#include "webapi/WebApiTestServer.h"

namespace social_test {

// Preferences and the writable folder live in a temporary folder, never in
// the real home folder; set before anything opens the preference store.
inline const std::string& scratchRoot() {
    static const std::string root = [] {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "zerva-social-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            const std::string folder = pattern + "/" + name;
            std::filesystem::create_directories(folder, ec);
            setenv(name, folder.c_str(), 1);
        }
        std::filesystem::create_directories(pattern + "/writable/", ec);
        return pattern;
    }();
    return root;
}

constexpr char kDevice[] = "dev-1";
constexpr char kToken[] = "tok-1";

// The keys that the HTTP client appends to every web API address.
inline std::string commonSuffix() { return "&hwdeviceid=" + NetEnvironment::hardwareDeviceId() + "&language=zh"; }

// The query of a built address: what follows "/api.php?".
inline std::string queryOf(const std::string& url) {
    const auto at = url.find("/api.php?");
    return at == std::string::npos ? "<no /api.php?>" + url : url.substr(at + 9);
}

// m, a, deviceid and logintoken as the callers fill them.
template <class Request>
Request common(const char* module, const char* action) {
    Request request;
    request.set_m(module);
    request.set_a(action);
    request.set_deviceid(kDevice);
    request.set_logintoken(kToken);
    return request;
}

// The request of call X with the call's own module and action constants.
#define SOCIAL_COMMON(X) ::social_test::common<::ptc::X::request>(::ptc::X::kModule, ::ptc::X::kAction)

// The expected start of a query: m, a, deviceid and logintoken as the service spells them.
inline std::string head(const std::string& module, const std::string& action) {
    return "m=" + module + "&a=" + action + "&deviceid=" + kDevice + "&logintoken=" + kToken;
}

template <class Response>
struct Outcome {
    bool called = false;
    int code = 1000;
    std::optional<Response> response;  // a copy: the handler's own goes with the callback

    std::function<void(int, const std::string&, Response*)> callback() {
        return [this](int c, const std::string&, Response* r) {
            called = true;
            code = c;
            if (r) response = *r;
        };
    }
};

// The test web API on 127.0.0.1 with a pumped UI thread.
class WebApiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        cocos2d::FileUtils::getInstance()->setWritablePath(scratchRoot() + "/writable/");
        ASSERT_TRUE(api.start());
        UserProfile::getInstance()->setOptionWebURL(api.baseUrl());
        UserProfile::getInstance()->setDeviceId(kDevice);
        UserProfile::getInstance()->setAccountLoginToken(kToken);
        ptc::setLoginExpiredHandler([this](const std::string& msg) { expired.push_back(msg); });
    }

    void TearDown() override {
        ptc::setLoginExpiredHandler(nullptr);
        HttpWorker::destroyInstance();
        api.stop();
        pump.frames(2);
        UserProfile::destroyInstance();
    }

    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pump.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Answers (module, action) with body once, sends the request and waits.
    template <class Response, class Request>
    Outcome<Response> answerWith(const Request& request, const std::string& body) {
        api.answerOnce(request.m(), request.a(), body);
        Outcome<Response> outcome;
        request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
        EXPECT_TRUE(pumpUntil([&] { return outcome.called; }));
        return outcome;
    }

    cocos2d::testing::FramePump pump;
    webapitest::WebApiTestServer api;
    std::vector<std::string> expired;
};

}  // namespace social_test
