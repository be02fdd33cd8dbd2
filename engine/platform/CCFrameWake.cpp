/*
 * Passes wake-ups from any thread to the UI loop through one shared state: a request flag, a work
 * mark and a resting flag, guarded by one mutex. The two waits differ: waitUntil ends on a request
 * alone and takes it, while restUntil ends on work or a request and leaves both set. A loop that
 * rests on its own event queue calls beginRest, restBroken and endRest itself and relies on the
 * waker.
 */
#include "platform/CCFrameWake.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace cocos2d {

namespace {

struct WakeState {
    std::mutex mutex;
    std::condition_variable changed;
    bool requested = false;
    std::atomic<std::uint64_t> requests{0};
    bool work = false;
    bool resting = false;
    std::function<void()> waker;
};

WakeState& state() {
    static WakeState s;
    return s;
}

} // namespace

void FrameWake::request() {
    WakeState& s = state();
    // Counted before the early return below, so requests merged into one frame still count.
    s.requests.fetch_add(1, std::memory_order_relaxed);
    std::function<void()> waker;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.requested) return; // one frame answers every request made before it
        s.requested = true;
        waker = s.waker;
    }
    s.changed.notify_one();
    // Called on a copy and outside the lock, so the waker may itself call FrameWake without a
    // deadlock. setWaker can return while such a copy still runs.
    if (waker) waker();
}

bool FrameWake::take() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool was = s.requested;
    s.requested = false;
    return was;
}

bool FrameWake::waitUntil(Clock::time_point until) {
    WakeState& s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    const bool woken = s.changed.wait_until(lock, until, [&] { return s.requested; });
    s.requested = false;
    return woken;
}

std::uint64_t FrameWake::requestCount() { return state().requests.load(std::memory_order_relaxed); }

void FrameWake::setWaker(std::function<void()> waker) {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.waker = std::move(waker);
}

void FrameWake::workPosted() {
    WakeState& s = state();
    std::function<void()> waker;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        const bool first = !s.work;
        s.work = true;
        // One wake per rest: later posts find the loop already woken.
        if (!s.resting || !first) return;
        waker = s.waker;
    }
    s.changed.notify_one();
    if (waker) waker();
}

void FrameWake::clearWork() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.work = false;
}

// Test and mark share one lock: a post comes either before, and the rest is refused, or after, and
// workPosted sees the rest and wakes it.
bool FrameWake::beginRest() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.work || s.requested) return false;
    s.resting = true;
    return true;
}

bool FrameWake::endRest() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.resting = false;
    // A frame request stays for the frame wait that follows: the picture is
    // drawn at once rather than at the next tick.
    return s.work || s.requested;
}

bool FrameWake::restBroken() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.work || s.requested;
}

bool FrameWake::isResting() {
    WakeState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.resting;
}

bool FrameWake::restUntil(Clock::time_point until) {
    // A refused rest still goes through endRest, which reports the work or request that refused
    // it.
    if (!beginRest()) return endRest();
    {
        WakeState& s = state();
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait_until(lock, until, [&] { return s.work || s.requested; });
    }
    return endRest();
}

} // namespace cocos2d
