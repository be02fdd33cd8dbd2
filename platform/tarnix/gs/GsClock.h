#pragma once
// The clock of the game-server connection: deadlines, silence and key-frame
// pacing run on the steady clock, and the wire's time stamps (an input's and
// a ping's "t") are its microseconds.

#include <chrono>
#include <cstdint>

namespace Tarnix {
namespace gs {

using Clock = std::chrono::steady_clock;

inline std::int64_t monotonicUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace gs
}  // namespace Tarnix
