#pragma once

#include <atomic>

namespace cocos2d {
namespace testing {

// Sets `ended` once the calling thread has ended, after everything it ran on
// its way out: a case that has a thread let go of its own object waits for
// this before it ends, so whatever that thread did afterwards has been done
// (and a sanitizer has seen it).
inline void signalWhenThisThreadEnds(std::atomic<bool>& ended) {
    struct Sentinel {
        std::atomic<bool>* flag = nullptr;
        ~Sentinel() {
            if (flag) flag->store(true);
        }
    };
    thread_local Sentinel sentinel;
    sentinel.flag = &ended;
}

} // namespace testing
} // namespace cocos2d
