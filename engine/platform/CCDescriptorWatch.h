#pragma once

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cocos2d {

// Tells when one of a set of descriptors becomes ready, from a thread of
// its own, so a loop that owns those descriptors can rest instead of
// polling them every tick (the web engine's GLib context: WebKit's sockets
// and GLib's own wake-up). The owner hands over the set it would wait on;
// the first readiness calls `ready` once, and the watch then waits for the
// next set: a descriptor stays ready until its owner reads it, and the
// watch must not spin on it meanwhile. Nothing is ever read from the
// watched descriptors.
class DescriptorWatch {
public:
    // `ready` runs on the watch's thread and must not block.
    explicit DescriptorWatch(std::function<void()> ready);
    ~DescriptorWatch();
    DescriptorWatch(const DescriptorWatch&) = delete;
    DescriptorWatch& operator=(const DescriptorWatch&) = delete;

    // Watches `fds` (their fd and events) from now on. The same set again
    // leaves a watch that has not fired alone, so a loop may hand it over
    // at every tick. The thread starts with the first set.
    void watch(const std::vector<pollfd>& fds);
    // Ends the thread and waits for it; later calls do nothing.
    void stop();

    // How often `ready` was called (tests).
    std::uint64_t readyCount() const { return readyCount_.load(); }

private:
    void run();
    void signal();

    const std::function<void()> ready_;
    int wake_ = -1; // an eventfd: a new set, or the end
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> readyCount_{0};
    std::mutex mutex_;
    std::vector<pollfd> wanted_; // under mutex_
    bool fired_ = true;          // under mutex_: nothing to watch until a set comes
    std::uint64_t generation_ = 0; // under mutex_
    std::thread thread_;
};

} // namespace cocos2d
