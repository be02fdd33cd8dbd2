#pragma once

#include <chrono>

namespace cocos2d {
namespace testing {

// The last guard of a wait for what a worker thread or a peer does (an
// answer, a picture, a process's end): generous, so a busy machine or a
// sanitizer build never runs into it, while a wait whose condition holds
// ends at once. A check that something does not happen names its own span.
constexpr std::chrono::seconds kPatience{60};

} // namespace testing
} // namespace cocos2d
