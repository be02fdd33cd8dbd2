#pragma once

#include <algorithm>
#include <chrono>

// How many messages one phone may send: a bucket of kBurst that refills at
// kPerSecond. A phone app sends its pad's state some 60 times a second and a
// few requests besides; a peer that sends far more is not a phone, and its
// connection is closed. The burst lets a phone catch up after its network
// held messages back for a moment. Used by one reader thread; not locked.
class PhoneRateLimit {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kPerSecond = 250;
    static constexpr double kBurst = 500;

    // One message at `now`; false once the bucket is empty.
    bool allow(Clock::time_point now) {
        if (!started) {
            started = true;
            last = now;
        }
        const double elapsed = std::chrono::duration<double>(now - last).count();
        if (elapsed > 0) {
            tokens = std::min(kBurst, tokens + elapsed * kPerSecond);
            last = now;
        }
        if (tokens < 1) return false;
        tokens -= 1;
        return true;
    }

private:
    bool started = false;
    Clock::time_point last;
    double tokens = kBurst;
};
