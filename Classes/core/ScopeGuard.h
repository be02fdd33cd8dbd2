#pragma once

#include <functional>

// Runs its function when the scope ends, on every exit path, unless
// dismissed. An empty function throws std::bad_function_call there.
class ScopeGuard {
public:
    explicit ScopeGuard(std::function<void()> onExit) : onExit_(std::move(onExit)) {}
    ~ScopeGuard() noexcept(false) {
        if (!dismissed_) {
            onExit_();
        }
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void dismiss() { dismissed_ = true; }

private:
    bool dismissed_ = false;
    std::function<void()> onExit_;
};
