#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace cocos2d {

// Lets another thread have the main loop run a frame now instead of at its
// next tick: the video decoder calls request() when a new picture is ready,
// so the picture reaches the screen with the next draw rather than up to a
// whole animation interval later. A woken frame stands for the tick it
// came before, so a stream's pictures are the ticks while they come faster
// than the animation interval.
//
// Headless the loop waits on a condition variable; a window backend waits on
// its own event queue and installs a waker that posts into that queue.
class FrameWake {
public:
    using Clock = std::chrono::steady_clock;

    // Any thread. Requests made while no one waits are kept until the next
    // wait (or take), so a request never gets lost between two checks.
    static void request();
    // UI thread: takes the pending request, if any.
    static bool take();
    // UI thread: waits until `until` or a request; true when a request ended
    // the wait (it is taken).
    static bool waitUntil(Clock::time_point until);

    // Requests made since the start (every call, those one frame answered
    // together included): the pictures a stream brought, for the reports.
    static std::uint64_t requestCount();

    // Called by request() after the flag is set (any thread, must not
    // block); empty removes it. The window backend's event wait uses it.
    static void setWaker(std::function<void()> waker);

    // A window's loop rests between ticks while nothing changes; work handed
    // to the UI thread (a posted task, injected input) ends the rest. Outside
    // a rest it only leaves a mark, so the ticks keep their schedule.
    // Any thread.
    static void workPosted();
    // UI thread, at the start of a tick, once the window's events are in:
    // the mark of work that tick runs.
    static void clearWork();
    // UI thread: false (and no rest begins) when work or a frame was asked
    // for since clearWork(); otherwise the waker is called for work from now
    // until endRest().
    static bool beginRest();
    // UI thread: ends the rest; true when work or a frame request came in.
    // A frame request stays pending for the next take or wait.
    static bool endRest();
    // UI thread, during a rest: whether work or a frame request came in.
    static bool restBroken();
    // Any thread: whether the loop rests now (for tests that wake it).
    static bool isResting();
    // The rest without a window: waits until `until`, work or a request.
    static bool restUntil(Clock::time_point until);
};

} // namespace cocos2d
