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

// The time a start's deadline is read against: the steady clock, plus what
// a test moved it on (so a test runs out a deadline of many seconds without
// waiting for it). A wait that is under way keeps the real end it began with.
Clock::time_point deadlineNow();
// Tests only: moves deadlineNow() on by `span`; resetDeadlineClock() takes it back.
void advanceDeadlineClock(Clock::duration span);
void resetDeadlineClock();
// The steady-clock instant at which a deadline of deadlineNow()'s scale
// falls, for the waits of the standard library.
Clock::time_point steadyTimeOf(Clock::time_point deadline);

}  // namespace gs
}  // namespace Tarnix
