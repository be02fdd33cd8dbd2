#pragma once

#include "base/CCDirector.h"
#include "testing/Patience.h"

#include <chrono>
#include <functional>

namespace cocos2d {
namespace testing {

// Drives the director with a fake clock so UI logic runs without a display.
// Construction resets the director (fresh scheduler, dispatcher, scenes);
// destruction tears it down again.
class FramePump {
public:
    explicit FramePump(float frameInterval = 1.0f / 30.0f);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Runs frames of the frame interval until the clock has moved by
    // `seconds` (a last shorter frame makes up the rest).
    void advance(double seconds);
    // Runs n frames of the frame interval.
    void frames(int n);
    // One frame of exactly dt seconds (0 allowed).
    void step(double dt);
    // Runs frames, with a millisecond of real time between them for the
    // worker threads, until `done` holds; false once `timeout` of real time
    // has passed without it.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);
    // The same with frames of no time: the clock and its timers stand still
    // while the peers answer.
    bool settleUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kPatience);

    double now() const { return now_; }
    float frameInterval() const { return interval_; }

private:
    double now_ = 0;
    float interval_;
};

} // namespace testing
} // namespace cocos2d
