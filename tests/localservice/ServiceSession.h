// The local service with the client's own web API path in front of it: a
// scratch home, the preferences pointing at the service, a pumped UI thread
// for the callbacks. Every case ends by checking that every answer the
// service sent fitted the client's records.
#pragma once

#include "LocalService.h"

#include "api_support/WebApiTestSupport.h"
#include "core/UserProfile.h"
#include "net/HttpWorker.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace localservice_test {

// Test values of the demo data (tests/data/demo/accounts.json).
constexpr char kDemoDevice[] = "demo-device-1";
constexpr char kDemoToken[] = "demo-token-1";
constexpr int kDemoPlayer = 10001;
constexpr int kFriend = 10002;

class ServiceSession : public ::testing::Test {
protected:
    ServiceSession() = default;
    // A session on a service of its own options (a state folder).
    explicit ServiceSession(localservice::ServiceOptions options) : service(std::move(options)) {}

    void SetUp() override {
        ASSERT_FALSE(webapi_test::scratchRoot().empty());
        cocos2d::FileUtils::getInstance()->setWritablePath(webapi_test::scratchRoot() + "/writable/");
        std::string error;
        ASSERT_TRUE(service.start(&error)) << error;
        UserProfile::getInstance()->setOptionWebURL(service.webUrl());
    }

    void TearDown() override {
        HttpWorker::destroyInstance();
        pump.frames(2);
        UserProfile::destroyInstance();
        service.stop();
        if (!expectProblems) {
            std::string text;
            for (const auto& p : service.problems()) text += "  " + p + "\n";
            EXPECT_TRUE(service.problems().empty()) << "answers that do not fit the client:\n" << text;
        }
    }

    // Sends the request as the client does and waits for its callback.
    template <class Response, class Request>
    webapi_test::Outcome<Response> run(const Request& request) {
        webapi_test::Outcome<Response> outcome;
        request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
        EXPECT_TRUE(pump.runUntil([&] { return outcome.called; }));
        return outcome;
    }

    // m, a, deviceid and logintoken as the signed-in pages fill them.
    template <class Request>
    static Request signedIn(const char* module, const char* action, const std::string& token = kDemoToken) {
        Request request;
        request.set_m(module);
        request.set_a(action);
        request.set_deviceid(kDemoDevice);
        request.set_logintoken(token);
        return request;
    }

    cocos2d::testing::FramePump pump;
    localservice::LocalService service;
    bool expectProblems = false;
};

} // namespace localservice_test
