#include "account/VerifyCodeThrottle.h"

#include <chrono>
#include <cmath>
#include <map>
#include <utility>

namespace {

using Key = std::pair<int, std::string>;

// When each code's wait ends.
std::map<Key, double>& waitEnds() {
    static std::map<Key, double> times;
    return times;
}

VerifyCodeThrottle::Clock& testClock() {
    static VerifyCodeThrottle::Clock current;
    return current;
}

double now() {
    if (testClock()) return testClock()();
    using Seconds = std::chrono::duration<double>;
    return std::chrono::duration_cast<Seconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int VerifyCodeThrottle::secondsLeft(int type, const std::string& account) {
    const auto found = waitEnds().find(Key(type, account));
    if (found == waitEnds().end()) return 0;
    // A millisecond of slack, so that clocks summing frame times count a
    // whole second as one.
    const double left = found->second - now() - 0.001;
    if (left <= 0) {
        waitEnds().erase(found);
        return 0;
    }
    return static_cast<int>(std::ceil(left));
}

void VerifyCodeThrottle::accepted(int type, const std::string& account, int waitSeconds) {
    waitEnds()[Key(type, account)] = now() + waitSeconds;
}

void VerifyCodeThrottle::setClock(Clock replacement) { testClock() = std::move(replacement); }

void VerifyCodeThrottle::reset() { waitEnds().clear(); }
