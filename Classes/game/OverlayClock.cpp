/*
 * Reads seconds from a replaceable source, or from GTimer when none is set.
 */
#include "game/OverlayClock.h"

#include "core/GTimer.h"

namespace OverlayClock {
namespace {
std::function<double()>& sourceSlot() {
    static std::function<double()> source;
    return source;
}
} // namespace

double now() {
    if (const auto& source = sourceSlot()) return source();
    // Ten million ticks make one second: 25,000,000 reads as 2.5.
    return static_cast<double>(GTimer::now()) / 10000000.0;
}

void setSource(std::function<double()> source) { sourceSlot() = std::move(source); }

} // namespace OverlayClock
