/*
 * Keeps one atomic offset that is added to the steady clock for deadlines and subtracted again for
 * real waits.
 */
#include "tarnix/gs/GsClock.h"

#include <atomic>

namespace Tarnix {
namespace gs {

namespace {
std::atomic<Clock::rep> advanced{0};
}

Clock::time_point deadlineNow() { return Clock::now() + Clock::duration(advanced.load()); }

void advanceDeadlineClock(Clock::duration span) { advanced.fetch_add(span.count()); }

void resetDeadlineClock() { advanced.store(0); }

Clock::time_point steadyTimeOf(Clock::time_point deadline) {
    // Uses the offset as it stands now, not when the deadline was made.
    return deadline - Clock::duration(advanced.load());
}

}  // namespace gs
}  // namespace Tarnix
