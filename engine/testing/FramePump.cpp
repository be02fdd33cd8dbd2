/*
 * Runs the shared Director by hand on a clock that moves only in step(), which the other methods
 * all reach. Since the Director is shared, one pump at a time can be in use: making a second
 * destroys the first one's Director.
 */
#include "testing/FramePump.h"

#include <cmath>
#include <thread>

#include "base/CCAutoreleasePool.h"
#include "base/CCInputInjector.h"
#include "platform/CCGLView.h"

namespace cocos2d {
namespace testing {

FramePump::FramePump(float frameInterval) : interval_(frameInterval > 0 ? frameInterval : 1.0f / 30.0f) {
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setAnimationInterval(interval_);
    director->setOpenGLView(GLViewHeadless::create("test"));
    // The clock reads this object's now_, so the Director must not outlive the pump; the
    // destructor sees to that.
    director->setClock([this] { return now_; });
    director->startAnimation();
}

FramePump::~FramePump() {
    Director::destroyInstance();
}

void FramePump::step(double dt) {
    if (dt < 0) dt = 0;
    // Time moves before the frame runs, so code reading the clock inside it sees the new time.
    now_ += dt;
    Director::getInstance()->mainLoop(static_cast<float>(dt));
}

void FramePump::frames(int n) {
    for (int i = 0; i < n; ++i) step(interval_);
}

namespace {

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, const std::function<void()>& frame) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

bool FramePump::runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pumpUntil(done, timeout, [this] { frames(1); });
}

bool FramePump::settleUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pumpUntil(done, timeout, [this] { step(0); });
}

void FramePump::advance(double seconds) {
    // Whole frames, then one shorter frame for what is left (if anything
    // noticeable), so the clock ends exactly `seconds` later.
    double remaining = seconds;
    // With an interval of 0.25, advance(1) runs three frames here and a fourth below. The small
    // factor keeps rounding from adding a tiny extra frame.
    while (remaining > interval_ * 1.0000001) {
        step(interval_);
        remaining -= interval_;
    }
    if (remaining > 1e-9) step(remaining);
}

} // namespace testing
} // namespace cocos2d
