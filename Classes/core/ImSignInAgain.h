#pragma once

#include <cstdint>
#include <functional>

// The messaging sign-in again after a lost connection: one chain of attempts
// at a time, the first at once, then after pauses that double from
// kFirstPause up to kLongestPause while the server stays away, until one
// signs in or the server refuses. The chain is the UI thread's (its pauses
// are the director's timers, seconds of its clock); what one attempt does is
// the messaging glue's (ImSystem), which may end it on any thread.
class ImSignInAgain {
public:
    static constexpr float kFirstPause = 1.0f;
    static constexpr float kLongestPause = 30.0f;

    // What an attempt found when asked to begin: it began (and calls
    // `ended` once, from any thread, with the sign-in's result), another
    // sign-in is under way (looked at again after the first pause), or none
    // is needed any more (the chain ends).
    enum class Begin { Began, Busy, Needless };
    using Ended = std::function<void(int code)>;
    // `generation` names the chain; isCurrent tells whether it still runs.
    using Attempt = std::function<Begin(uint64_t generation, Ended ended)>;

    // Any thread: a chain of `attempt`s starts. One that runs goes on at its
    // pace, unless the user asked for something that found the connection
    // gone (Hurry): its next attempt comes at once then.
    enum class Pace { Chain, Hurry };
    static void start(Pace pace, Attempt attempt);
    // Any thread. The chain ends: its timer fires into nothing and the end
    // of an attempt under way is not heard.
    static void end();
    static bool isCurrent(uint64_t generation);
    // Whether a result code says the connection or the session is gone
    // (a server that is away, not one that refused).
    static bool isLoss(int code);

    // Tests: the attempts begun since the last reset, and those that failed
    // and had their next one planned.
    static int attempts();
    static int failedAttempts();
    static void resetForTesting();
};
