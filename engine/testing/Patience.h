#pragma once

#include <chrono>
#include <thread>

namespace cocos2d {
namespace testing {

// The last guard of a wait for what a worker thread or a peer does (an
// answer, a picture, a process's end): generous, so a busy machine or a
// sanitizer build never runs into it, while a wait whose condition holds
// ends at once. A check that something does not happen names its own span.
constexpr std::chrono::seconds kPatience{60};

// Polls `condition` on this thread, running no frames, until it holds or
// `guard` has passed; whether it held. For a state another thread reaches.
template <class Condition>
bool waitFor(Condition&& condition, std::chrono::milliseconds guard = kPatience) {
    const auto end = std::chrono::steady_clock::now() + guard;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing
} // namespace cocos2d
