#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

// The blocking queue of tokens that drives a game-server connection's thread.
// Any thread pushes; one thread pops. Once stopped, pushes are dropped and
// every pop returns false at once.
class GameCommandQueue {
public:
    // Tokens of the game layer's connection thread.
    static constexpr int kStopToken = 8282272;       // ends the cycle and the thread
    static constexpr int kRestartToken = 6541654;    // ends the cycle, a new one starts
    static constexpr int kHevcFailureToken = 64987648;
    static constexpr int kDecodeTypeToken = 4683648; // makes the cycle's video output
    static constexpr int kResolutionToken = 77665544; // remakes it for the new size

    void push(int token);
    // Waits for a token; false once the queue is stopped.
    bool pop(int& token);
    // Drops every token and wakes the waiter; pushes are dropped from now on.
    void stop();
    // Drops every queued token; the queue stays open.
    void clear();
    bool isStopped() const;
    std::size_t size() const;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> tokens;
    bool stopped = false;
};
