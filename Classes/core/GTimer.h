#pragma once

#include <chrono>
#include <cstdint>

// Stopwatch in 100-nanosecond ticks. It runs on the steady clock: a change
// of the system time neither stops it nor makes it jump. One owner thread.
class GTimer {
public:
    GTimer() : start_(now()) {}

    // Starts again; returns the new start stamp in ticks.
    int64_t restart() {
        start_ = now();
        return start_;
    }
    double getElapsedSeconds() const { return static_cast<double>(now() - start_) / 10000000.0; }

    static int64_t now() {
        using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
        return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

private:
    int64_t start_;
};
