#pragma once

// What the gamepad suites share: the signed-in test web API with a pumped UI
// thread (seat changes report there), the interface's resources and texts, a
// running page, the seats listening, pads posed through the engine, and the
// toasts and log lines of the run.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include "api_support/WebApiTestSupport.h"

namespace cocos2d {
class ZervaVirtualScene;
}

namespace gamepadtest {

// Every glog line while it lives; the toasts among them ("Toast:" lines).
class LogLines : public google::LogSink {
public:
    LogLines();
    ~LogLines() override;
    void send(google::LogSeverity, const char*, const char*, int, const struct ::tm*, const char* message,
              size_t length) override;
    std::vector<std::string> lines() const;
    std::vector<std::string> toasts() const;

private:
    mutable std::mutex lock;
    std::vector<std::string> all;
};

class GamepadTest : public ::testing::Test, protected webapi_test::WebApiSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // A gamepad of the engine's own (device id 0 or more).
    static void connectPad(const std::string& name, int deviceId);
    static void disconnectPad(int deviceId);
    static void padButton(int deviceId, int key, bool pressed);
    static void padAxis(int deviceId, int key, float value);
    static std::string nameOf(int deviceId);

    // The device ids on seats 0..3, -1 for a free seat.
    static std::vector<int> seatIds();

    // Frames until the condition holds (5 s of wall time at most).
    bool pumpFor(const std::function<bool()>& condition);

    cocos2d::ZervaVirtualScene* page = nullptr;
    int seatEvents = 0;
    LogLines log;
};

} // namespace gamepadtest
