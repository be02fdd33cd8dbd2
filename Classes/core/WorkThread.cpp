#include "core/WorkThread.h"

#include <glog/logging.h>

#include <exception>

WorkThread& WorkThread::processWorker() {
    // A function-local static is made once however many threads ask at the
    // same time, and goes only after main has returned, later than every
    // service made after it (the launch makes it among the first).
    static WorkThread instance(Idle{});
    return instance;
}

WorkThread* WorkThread::getInstance() {
    WorkThread& worker = processWorker();
    if (!worker.started_) worker.start();
    return &worker;
}

void WorkThread::destroyInstance() { processWorker().stop(); }

WorkThread::WorkThread() { start(); }

WorkThread::~WorkThread() { stop(); }

void WorkThread::start() {
    std::lock_guard<std::mutex> life(lifecycle_);
    if (started_) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = false;
    }
    thread_ = std::thread(&WorkThread::run, this);
    started_ = true;
}

void WorkThread::stop() {
    std::lock_guard<std::mutex> life(lifecycle_);
    if (!started_) {
        return;
    }
    LOG(INFO) << "WorkThread Destructor";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        LOG(INFO) << "WorkThread Waiting Thread Detach";
        thread_.join();
        LOG(INFO) << "WorkThread Thread Detach Complete";
    }
    LOG(INFO) << "WorkThread Destructor Complete";
    // Tasks still queued are dropped, and never run on a thread started
    // later; their captures go outside the lock, where one that posts
    // again is dropped as well.
    std::multimap<Clock::time_point, Task> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
    }
    dropped.clear();
    started_ = false;
}

void WorkThread::postDelayed(Task task, int delayMs) {
    if (stop_ || !task) {
        return;
    }
    const auto due = Clock::now() + std::chrono::milliseconds(delayMs);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) {
            return;
        }
        // A multimap inserts after the entries with an equal key, which keeps
        // the posting order of equal due times.
        queue_.emplace(due, std::move(task));
    }
    wake_.notify_one();
}

void WorkThread::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
        if (queue_.empty()) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            continue;
        }
        const auto due = queue_.begin()->first;
        if (due > Clock::now()) {
            // Woken early by a post (maybe of an earlier task) or by the stop.
            wake_.wait_until(lock, due);
            continue;
        }
        Task task = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        lock.unlock();
        try {
            task();
        } catch (const std::exception& e) {
            LOG(ERROR) << "WorkThread task failed: " << e.what();
        } catch (...) {
            LOG(ERROR) << "WorkThread task failed with an unknown exception";
        }
        task = nullptr; // its captures go outside the lock too
        lock.lock();
    }
}
