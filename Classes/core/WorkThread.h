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

    // The process-wide worker. Any thread may ask for it at any time: it is
    // one object for the life of the process, made once on the first call,
    // and its memory never goes while the program runs, so a pointer taken
    // before a destroyInstance() still reaches a worker (that drops what it
    // is given while stopping). The first call after a destroyInstance()
    // starts a fresh thread on it.
    static WorkThread* getInstance();
    // Stops the process-wide worker and joins its thread; queued tasks are
    // dropped. A task still running may post (dropped) or ask for the
    // worker (the stopping one) without waiting on this call.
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
    struct Idle {};

    // The process-wide worker, made without a thread.
    explicit WorkThread(Idle) {}
    static WorkThread& processWorker();

    void run();
    // Starts the thread when none runs.
    void start();
    // Sets the stop flag, joins the thread and drops the queued tasks.
    void stop();

    // Whether a thread runs or is stopping. The singleton's getInstance()
    // reads it without the lifecycle lock, so a task that asks for the
    // worker while destroyInstance() joins it does not wait for itself.
    std::atomic<bool> started_{false};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<Clock::time_point, Task> queue_;
    // Starts and stops are one after the other, never at once.
    std::mutex lifecycle_;
    std::thread thread_;
};
