/*
 * Rests a thread in poll on a set of descriptors plus an eventfd, and calls ready_ when one of the
 * set has something to report. watch() stores the set under mutex_ and raises generation_, then
 * writes the eventfd so that run() leaves poll and copies the new set. After a report, fired_
 * keeps the set out of poll until watch() arms one again.
 */
#include "platform/CCDescriptorWatch.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace cocos2d {

namespace {

// Compares fd and events in order and ignores revents; the same descriptors in another order count
// as a new set.
bool sameSet(const std::vector<pollfd>& a, const std::vector<pollfd>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].fd != b[i].fd || a[i].events != b[i].events) return false;
    }
    return true;
}

} // namespace

DescriptorWatch::DescriptorWatch(std::function<void()> ready)
    : ready_(std::move(ready)), wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DescriptorWatch::~DescriptorWatch() {
    stop();
    if (wake_ >= 0) ::close(wake_);
}

void DescriptorWatch::signal() {
    const uint64_t one = 1;
    // A write refused for a full counter leaves it readable, which is all
    // the thread needs.
    if (wake_ >= 0 && ::write(wake_, &one, sizeof one) < 0) errno = 0;
}

void DescriptorWatch::watch(const std::vector<pollfd>& fds) {
    if (wake_ < 0 || stopping_.load()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fired_ && sameSet(fds, wanted_)) return;
        wanted_ = fds;
        fired_ = false;
        ++generation_;
    }
    // A thread just started reads wanted_ by itself; only a running one has to be woken out of
    // poll.
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { run(); });
        return;
    }
    signal();
}

void DescriptorWatch::stop() {
    // The flag is set before the signal, so the woken thread sees it and leaves its loop.
    if (stopping_.exchange(true)) return;
    signal();
    if (thread_.joinable()) thread_.join();
}

void DescriptorWatch::run() {
    std::vector<pollfd> set;
    while (!stopping_.load()) {
        uint64_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (fired_) {
                set.clear();
            } else {
                set = wanted_;
            }
            generation = generation_;
        }
        for (pollfd& entry : set) entry.revents = 0;
        // wake_ goes last: back() finds it below, and the readiness loop stops short of it.
        set.push_back(pollfd{wake_, POLLIN, 0});
        const int count = ::poll(set.data(), set.size(), -1);
        if (count < 0 && errno == EINTR) continue;
        if (set.back().revents & POLLIN) {
            uint64_t value = 0;
            while (::read(wake_, &value, sizeof value) > 0) {
            }
        }
        // A set that poll refuses is reported once, never spun on.
        bool anyReady = count < 0 && set.size() > 1;
        for (size_t i = 0; i + 1 < set.size() && !anyReady; ++i) anyReady = set[i].revents != 0;
        if (!anyReady) continue;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A newer set came meanwhile: that one is watched next.
            if (generation != generation_) continue;
            fired_ = true;
        }
        // mutex_ is released by now, so ready_ may call watch() without a deadlock.
        readyCount_.fetch_add(1);
        if (ready_) ready_();
    }
}

} // namespace cocos2d
