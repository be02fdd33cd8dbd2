/*
 * Exercises a worker that runs posted tasks by due time on a thread of its own, both as a local
 * object and as the process-wide instance. Tasks report to a Recorder and the test waits on it
 * with a deadline, so a task that never runs fails the test instead of hanging it. The recorder is
 * declared before the worker and so is destroyed after it, since tasks hold references to it.
 */
#include "core/WorkThread.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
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
    // The condition is checked before the first wait, so values added earlier count as well. Gives
    // false when the deadline passes.
    bool waitFor(size_t count, std::chrono::milliseconds deadline = 3000ms) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, deadline, [&] { return values_.size() >= count; });
    }
    // Returns a copy made under the lock, which the test can read while the worker goes on adding.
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
    // Blocks on the gate that the test holds, and with it the one thread that would run the posts
    // below.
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
    // The time is written before add() takes the recorder's lock, so the test sees it once waitFor
    // has returned.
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
    // A negative delay is accepted and is due at once, so the task posted last runs first.
    worker.postDelayed([&] { recorder.add(0); }, -100);
    ASSERT_TRUE(recorder.waitFor(3));
    EXPECT_EQ(recorder.values(), (std::vector<int>{0, 1, 2}));
}

TEST(WorkThread, ThrowingTaskIsLoggedAndTheWorkerGoesOn) {
    Recorder recorder;
    WorkThread worker;
    worker.post([] { throw std::runtime_error("broken task"); });
    // Not a std::exception: a worker that caught only those would let this one end the process.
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
    // Only the worker's thread touches the run count while the task is being repeated, so it needs
    // no lock; the third run posts no more.
    tick = [&] {
        recorder.add(++runs);
        if (runs < 3) worker.postDelayed(tick, 20);
    };
    worker.post(tick);
    ASSERT_TRUE(recorder.waitFor(3));
}

TEST(WorkThread, DestructionDropsQueuedTasksAndLaterPosts) {
    // The task holds its own share of the counter, so the counter does not depend on when the
    // worker lets go of the task.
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
    // The recorder keeps the value from before the restart, so the second run brings the count to
    // 2.
    ASSERT_TRUE(recorder.waitFor(2));
    WorkThread::destroyInstance();
}

// Spins until the flag is set; false when the deadline passes first.
bool spinUntil(const std::atomic<bool>& flag, std::chrono::milliseconds deadline = 10000ms) {
    const auto end = Clock::now() + deadline;
    while (!flag) {
        if (Clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(WorkThread, TheProcessWorkerIsOneForAllThreadsAndStopsSafelyWhileTasksPostToIt) {
    // Two threads ask for a worker that is not there at the same moment.
    WorkThread::destroyInstance();
    // Holds both threads back until both exist, so that their first calls are likely to overlap.
    std::atomic<bool> go{false};
    std::array<WorkThread*, 2> seen{};
    std::vector<std::thread> askers;
    for (WorkThread*& slot : seen) {
        askers.emplace_back([&go, &slot] {
            while (!go) std::this_thread::yield();
            // Each thread writes its own array element, and the test reads them only after the
            // joins.
            slot = WorkThread::getInstance();
        });
    }
    go = true;
    for (std::thread& asker : askers) asker.join();
    ASSERT_NE(seen[0], nullptr);
    ASSERT_EQ(seen[0], seen[1]) << "two workers were made";
    WorkThread* worker = seen[0];

    // While it stops, its own running task asks for it and posts, and
    // another thread posts through the pointer it took before.
    auto late = std::make_shared<std::atomic<int>>(0);
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
    std::atomic<bool> stopped{false};
    worker->post([&running, &stopping, late] {
        running = true;
        while (!stopping) WorkThread::getInstance()->post([late] { ++*late; });
        // Further posts after the flag is set, meant to fall into the time in which the worker is
        // stopping.
        for (int i = 0; i < 200; ++i) WorkThread::getInstance()->post([late] { ++*late; });
    });
    std::thread poster([&] {
        while (!stopped) worker->post([late] { ++*late; });
        // Posts through the old pointer after the stop as well, with delays of 0, 1 and 2 ms in
        // turn. This relies on destroyInstance leaving the object itself in place.
        for (int i = 0; i < 200; ++i) worker->postDelayed([late] { ++*late; }, i % 3);
    });
    // The task has to be running before the stop begins, or it might be dropped from the queue
    // unrun.
    ASSERT_TRUE(spinUntil(running));
    // Must come before destroyInstance, as the running task loops until it sees this flag.
    stopping = true;
    WorkThread::destroyInstance();
    stopped = true;
    poster.join();
    // Read once the worker has stopped and the poster has joined, so a higher count later can only
    // come from a task left over in the queue.
    const int ranBeforeTheStop = *late;

    // The next ask starts it again, with nothing left of before.
    Recorder recorder;
    // The same address as before: the instance is stopped and started again, not replaced.
    EXPECT_EQ(WorkThread::getInstance(), worker);
    WorkThread::getInstance()->post([&] { recorder.add(1); });
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_EQ(*late, ranBeforeTheStop) << "a task queued before the stop ran after it";
    WorkThread::destroyInstance();
}

} // namespace
