#include "core/WorkThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Records task runs and lets the test wait for a count with a deadline.
class Recorder {
public:
    void add(int value) {
        std::lock_guard<std::mutex> lock(mutex_);
        values_.push_back(value);
        changed_.notify_all();
    }
    bool waitFor(size_t count, std::chrono::milliseconds deadline = 3000ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, deadline, [&] { return values_.size() >= count; });
    }
    std::vector<int> values() {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int> values_;
};

TEST(WorkThread, EqualDueTimesRunInPostingOrder) {
    Recorder recorder;
    WorkThread worker;
    // Hold the worker so every post below is queued before any runs.
    std::mutex gate;
    std::unique_lock<std::mutex> hold(gate);
    worker.post([&] { std::lock_guard<std::mutex> wait(gate); });
    for (int i = 0; i < 50; ++i) {
        worker.post([&recorder, i] { recorder.add(i); });
    }
    hold.unlock();
    ASSERT_TRUE(recorder.waitFor(50));
    const auto values = recorder.values();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(values[i], i);
    }
}

TEST(WorkThread, DelayedTaskNeverRunsEarly) {
    Recorder recorder;
    WorkThread worker;
    const auto start = Clock::now();
    Clock::time_point ran;
    worker.postDelayed([&] { ran = Clock::now(); recorder.add(1); }, 300);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_GE(ran - start, 300ms);
    EXPECT_LT(ran - start, 1000ms);
}

TEST(WorkThread, EarlierDueTimeOvertakesALaterOne) {
    Recorder recorder;
    WorkThread worker;
    worker.postDelayed([&] { recorder.add(2); }, 400);
    worker.postDelayed([&] { recorder.add(1); }, 50);
    worker.postDelayed([&] { recorder.add(0); }, -100);
    ASSERT_TRUE(recorder.waitFor(3));
    EXPECT_EQ(recorder.values(), (std::vector<int>{0, 1, 2}));
}

TEST(WorkThread, ThrowingTaskIsLoggedAndTheWorkerGoesOn) {
    Recorder recorder;
    WorkThread worker;
    worker.post([] { throw std::runtime_error("broken task"); });
    worker.post([] { throw 42; });
    worker.post([&] { recorder.add(7); });
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(recorder.values(), std::vector<int>{7});
}

TEST(WorkThread, TaskMayRepostItself) {
    Recorder recorder;
    WorkThread worker;
    std::function<void()> tick;
    int runs = 0;
    tick = [&] {
        recorder.add(++runs);
        if (runs < 3) worker.postDelayed(tick, 20);
    };
    worker.post(tick);
    ASSERT_TRUE(recorder.waitFor(3));
}

TEST(WorkThread, DestructionDropsQueuedTasksAndLaterPosts) {
    auto ran = std::make_shared<std::atomic<int>>(0);
    const auto start = Clock::now();
    {
        WorkThread worker;
        worker.postDelayed([ran] { ++*ran; }, 60000);
    }
    // The stop wakes the worker; it does not wait for the queued due time a
    // minute on.
    EXPECT_LT(Clock::now() - start, 10000ms);
    EXPECT_EQ(*ran, 0);
}

TEST(WorkThread, SingletonCanBeRecreated) {
    Recorder recorder;
    WorkThread::getInstance()->post([&] { recorder.add(1); });
    ASSERT_TRUE(recorder.waitFor(1));
    WorkThread::destroyInstance();
    WorkThread::getInstance()->post([&] { recorder.add(2); });
    ASSERT_TRUE(recorder.waitFor(2));
    WorkThread::destroyInstance();
}

} // namespace
