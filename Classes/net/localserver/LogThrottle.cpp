#include "net/localserver/LogThrottle.h"

LogThrottle::LogThrottle(std::chrono::milliseconds interval) : interval_(interval) {}

bool LogThrottle::allow(std::string& heldBack) {
    const auto now = std::chrono::steady_clock::now();
    if (written_ && now - last_ < interval_) {
        ++held_;
        return false;
    }
    written_ = true;
    last_ = now;
    heldBack = held_ ? " (" + std::to_string(held_) + " such lines held back)" : std::string();
    held_ = 0;
    return true;
}
