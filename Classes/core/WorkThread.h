#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// The process-wide background worker: one thread running small tasks, each at
// the earliest after its delay. Due times are taken on the steady clock, so a
// change of the wall clock neither holds tasks back nor lets them run early.
// Tasks with the same due time run in the order they were posted.
class WorkThread {
public:
    using Task = std::function<void()>;

    static WorkThread* getInstance();
    static void destroyInstance();

    void post(Task task) { postDelayed(std::move(task), 0); }
    // Dropped when the worker is stopping. Any thread may post, the worker
    // itself included.
    void postDelayed(Task task, int delayMs);

    WorkThread();
    ~WorkThread();
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    void run();
    // Sets the stop flag and joins the thread; queued tasks are dropped.
    void stop();

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, Task> queue_;
    bool stopped_ = false; // touched by the destroying thread only
    std::thread thread_;
};
