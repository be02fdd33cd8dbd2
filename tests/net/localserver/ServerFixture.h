#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpClient.h"
#include "base/CCDirector.h"
#include "net/localserver/HttpServerUtils.h"
#include "net/localserver/PageActionServices.h"
#include "testing/FramePump.h"

// A running server on a pumped director; the work of page actions is
// recorded on the UI thread instead of being run, unless a test runs it.
class LocalServerTest : public ::testing::Test {
protected:
    struct Recorded {
        PageWork work;
        std::thread::id thread;
    };

    void SetUp() override {
        PageActionServices::resetAll();
        pump = std::make_unique<cocos2d::testing::FramePump>();
        server = std::make_unique<HttpServerUtils>();
        server->setWorkRunner([this](const PageWork& work) {
            recorded.push_back({work, std::this_thread::get_id()});
            if (runWork && work.run) work.run();
        });
        ASSERT_TRUE(server->startThread());
        port = server->port();
        ASSERT_GT(port, 0);
    }

    void TearDown() override {
        server.reset();
        pump.reset();
        PageActionServices::resetAll();
    }

    // Sends the request, then runs the frames that carry out whatever it
    // posted: the server posts before it answers.
    HttpAnswer request(const std::string& target) {
        HttpAnswer answer = httpGet(port, target);
        pump->frames(2);
        return answer;
    }

    std::unique_ptr<cocos2d::testing::FramePump> pump;
    std::unique_ptr<HttpServerUtils> server;
    std::vector<Recorded> recorded;
    bool runWork = false;
    int port = 0;
};
