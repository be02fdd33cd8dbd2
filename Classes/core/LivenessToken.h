#pragma once

#include <memory>

// "Still alive" flag of an object that starts asynchronous work: callbacks
// keep a share() and touch the object only while it reads true. The owner's
// destructor calls end() first thing. A copy of the owner gets a fresh token
// (copying the flag would let the copy's callbacks run on the source), and
// assignment is refused for the same reason.
class LivenessToken {
public:
    // What a callback holds: reads true until the owner ends.
    using Share = std::shared_ptr<bool>;

    LivenessToken() : alive_(std::make_shared<bool>(true)) {}
    LivenessToken(const LivenessToken&) : LivenessToken() {}
    LivenessToken& operator=(const LivenessToken&) = delete;
    ~LivenessToken() { end(); }

    Share share() const { return alive_; }
    bool isAlive() const { return *alive_; }
    void end() { *alive_ = false; }

private:
    std::shared_ptr<bool> alive_;
};
