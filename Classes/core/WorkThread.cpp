#include "core/WorkThread.h"

#include <glog/logging.h>

#include <exception>
#include <memory>

namespace {
std::unique_ptr<WorkThread>& instanceSlot() {
    static std::unique_ptr<WorkThread> instance;
    return instance;
}
} // namespace

WorkThread* WorkThread::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<WorkThread>();
    }
    return slot.get();
}

void WorkThread::destroyInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        return;
    }
    // The worker stays reachable while it stops: a task that is running posts
    // to it (and is dropped) instead of making a new worker through
    // getInstance().
    slot->stop();
    slot.reset();
}

WorkThread::WorkThread() : thread_(&WorkThread::run, this) {}

WorkThread::~WorkThread() { stop(); }

void WorkThread::stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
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
    // Tasks still queued are dropped with the queue.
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
