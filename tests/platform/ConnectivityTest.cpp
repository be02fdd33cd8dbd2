#include "core/Global.h"
#include "core/WorkThread.h"
#include "platform/System.h"

#include "testing/FramePump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The check reads the state at once and hands a change to the UI thread;
// the state is never written from the worker.
TEST(Connectivity, ChangeReachesGlobalOnTheUiThread) {
    cocos2d::testing::FramePump pump;
    const int state = System::readNetworkState();
    System::checkNetworkState();
    EXPECT_EQ(Global::getNetworkState(), 0); // not before the UI thread has run
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (Global::getNetworkState() != state && std::chrono::steady_clock::now() < deadline) {
        pump.frames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(Global::getNetworkState(), state);
    // The next check is queued on the worker; destroying it ends the watch.
    WorkThread::destroyInstance();
}

} // namespace
