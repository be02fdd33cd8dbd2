#pragma once

#include <functional>

// The seconds the overlays over a running game measure their waits in (the
// idle watch, the debug redraw). The steady clock, unless a test sets its own
// source to step time; an empty source goes back to the steady clock.
namespace OverlayClock {

double now();
void setSource(std::function<double()> source);

// A stopwatch on that clock.
class Stopwatch {
public:
    Stopwatch() : start(now()) {}
    void restart() { start = now(); }
    double elapsedSeconds() const { return now() - start; }

private:
    double start;
};

} // namespace OverlayClock
