#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What an object runs when it ends, for holders that would otherwise watch
// its LivenessToken every frame. A holder keeps the subscription it gets:
// dropping it (the holder going first) takes its callback out unrun. A copy
// of the owner starts with none, as a copy's liveness token starts afresh.
// Used on one thread, the owner's.
class EndCallbacks {
public:
    using Subscription = std::shared_ptr<std::function<void()>>;

    EndCallbacks() = default;
    EndCallbacks(const EndCallbacks&) {}
    EndCallbacks& operator=(const EndCallbacks&) = delete;

    // Runs `callback` at the end; at once when the end has already come.
    Subscription add(std::function<void()> callback) {
        auto held = std::make_shared<std::function<void()>>(std::move(callback));
        if (ended) {
            (*held)();
            return held;
        }
        // Subscriptions dropped meanwhile leave their places to new ones, so
        // a long-lived owner's list stays as long as its live holders.
        callbacks.erase(std::remove_if(callbacks.begin(), callbacks.end(),
                                       [](const std::weak_ptr<std::function<void()>>& c) { return c.expired(); }),
                        callbacks.end());
        callbacks.push_back(held);
        return held;
    }

    // The owner's end: each callback still held runs once, in the order added.
    void run() {
        ended = true;
        std::vector<std::weak_ptr<std::function<void()>>> due;
        due.swap(callbacks);
        for (const auto& weak : due) {
            if (Subscription callback = weak.lock()) (*callback)();
        }
    }

private:
    bool ended = false;
    std::vector<std::weak_ptr<std::function<void()>>> callbacks;
};
