#pragma once

// What the gamepad suites share: the signed-in test web API with a pumped UI
// thread (seat changes report there), the interface's resources and texts, a
// running page, the seats listening, pads posed through the engine, and the
// toasts and log lines of the run.

#include <functional>
#include <string>
#include <vector>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include "api_support/WebApiTestSupport.h"

namespace cocos2d {
class Node;
class ZervaVirtualScene;
} // namespace cocos2d

namespace gamepadtest {

// The toasts shown while the capture listened ("Toast:" lines of the log).
std::vector<std::string> toasts(const webapi_test::LogCapture& log);

// A dialog over the running page (its parent by default) or over the whole
// screen; null when none is shown.
cocos2d::Node* findDialogNode(const std::function<bool(cocos2d::Node*)>& isWanted);
template <class T>
T* findDialog() {
    return static_cast<T*>(findDialogNode([](cocos2d::Node* node) { return dynamic_cast<T*>(node) != nullptr; }));
}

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

    cocos2d::ZervaVirtualScene* page = nullptr;
    int seatEvents = 0;
    webapi_test::LogCapture log;
};

} // namespace gamepadtest
