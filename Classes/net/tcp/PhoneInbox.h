#pragma once

#include "api/records/phone.h"
#include "net/tcp/PhonePairing.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

// What one phone has sent and the UI thread has not handled yet, bounded
// whatever the phone sends: the pad's state is one slot that each new state
// replaces (the buttons that went down and up in between are remembered, so
// a quick tap is not lost), consecutive status requests are one, and the
// other requests queue up to kMaxRequests. The reader fills it, the UI thread
// takes it all at once; a put that finds it empty wakes the owner, which
// then posts one task to the UI thread, so at most one task per phone waits
// there.
class PhoneInbox {
public:
    static constexpr size_t kMaxRequests = 32;

    struct Request {
        enum class Kind { Login, Swap, Status };
        Kind kind = Kind::Status;
        PhonePairing::Answer login = PhonePairing::Answer::NotPaired; // Login
        HelperSwapPosition swap;                                      // Swap
    };

    struct Batch {
        std::vector<Request> requests; // in the order they came
        bool hasJoystick = false;
        HelperJoystickState joystick; // the latest state
        // Buttons held, and buttons released, in the states it replaced.
        uint32_t pressedBetween = 0;
        uint32_t releasedBetween = 0;

        bool empty() const { return requests.empty() && !hasJoystick; }
    };

    enum class Put {
        Queued,   // a task is on its way already
        Wake,     // the first since the last take: post a task that takes it
        Overflow, // more requests than the inbox holds: the phone floods
    };

    Put putJoystick(const HelperJoystickState& state);
    Put putRequest(Request request);
    // Everything waiting, in one batch; the next put wakes again.
    Batch take();

private:
    Put woken();

    std::mutex lock;
    Batch pending;
    bool awake = false;
};
