/*
 * Passes tokens between threads in the order they were pushed, with one mutex around all state;
 * stopping is final, as nothing resets the flag.
 */
#include "game/GameCommandQueue.h"

void GameCommandQueue::push(int token) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopped) return;
        tokens.push_back(token);
    }
    // Signalled after unlocking, so the woken thread doesn't run straight into a held mutex.
    changed.notify_one();
}

bool GameCommandQueue::pop(int& token) {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition also covers false wake-ups and tokens pushed before the wait began.
    changed.wait(lock, [this] { return stopped || !tokens.empty(); });
    if (stopped) return false;
    token = tokens.front();
    tokens.pop_front();
    return true;
}

void GameCommandQueue::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
        tokens.clear();
    }
    changed.notify_all();
}

void GameCommandQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    tokens.clear();
}

bool GameCommandQueue::isStopped() const {
    std::lock_guard<std::mutex> lock(mutex);
    return stopped;
}

std::size_t GameCommandQueue::size() const {
    std::lock_guard<std::mutex> lock(mutex);
    return tokens.size();
}
