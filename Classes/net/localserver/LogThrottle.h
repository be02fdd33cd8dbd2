#pragma once

#include <chrono>
#include <cstdint>
#include <string>

// Lets one log line an interval through and counts the ones held back, so a
// flood of refused requests or failed accepts writes a few lines rather than
// millions. One thread only.
class LogThrottle {
public:
    explicit LogThrottle(std::chrono::milliseconds interval = std::chrono::seconds(1));

    // True when a line may be written now; `heldBack` is then what the line
    // ends with: " (N such lines held back)" after a held-back stretch, else
    // empty.
    bool allow(std::string& heldBack);

private:
    std::chrono::milliseconds interval_;
    std::chrono::steady_clock::time_point last_{};
    bool written_ = false;
    std::uint64_t held_ = 0;
};
