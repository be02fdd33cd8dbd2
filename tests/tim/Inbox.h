// What the messaging client's thread hands over, collected for a test and
// waited for with a guard of five seconds: shorter than the client's own ten
// seconds of handshake, so an end that comes only by those shows as missing.
#pragma once

#include "tim/TimClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace tim_test {

class Inbox {
public:
    void add(std::string item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
        changed_.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return items_.size() >= count; });
    }
    std::vector<std::string> items() {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> items_;
};

// A result callback that files "what:code".
inline tim::Done record(Inbox& inbox, const std::string& what) {
    return [&inbox, what](int code, const std::string&) { inbox.add(what + ":" + std::to_string(code)); };
}

} // namespace tim_test
