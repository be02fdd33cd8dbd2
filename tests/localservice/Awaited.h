// One value handed over by another thread (a messaging client's callback,
// say), waited for with a guard.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace localservice_test {

template <class T>
class Awaited {
public:
    void set(T value) {
        std::lock_guard<std::mutex> lock(mutex_);
        value_ = std::move(value);
        ready_ = true;
        changed_.notify_all();
    }
    // Whether the value came within `guard`; `out` takes it when it did and
    // is left alone when it did not.
    bool wait(T& out, std::chrono::milliseconds guard = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!changed_.wait_for(lock, guard, [&] { return ready_; })) return false;
        out = value_;
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    T value_{};
    bool ready_ = false;
};

} // namespace localservice_test
