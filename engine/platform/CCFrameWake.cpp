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
    std::function<void()> waker;
};

WakeState& state() {
    static WakeState s;
    return s;
}

} // namespace

void FrameWake::request() {
    WakeState& s = state();
    s.requests.fetch_add(1, std::memory_order_relaxed);
    std::function<void()> waker;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.requested) return; // one frame answers every request made before it
        s.requested = true;
        waker = s.waker;
    }
    s.changed.notify_one();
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

} // namespace cocos2d
