// How long a verification code that the server agreed to send keeps the next
// request of the same kind for the same account back. Without it, every press
// of a get-code button (or of a step's button after going back) sent another
// code to the same phone or mailbox. Process-wide and in memory only: a new
// start may ask at once. UI thread.
#pragma once

#include <functional>
#include <string>

class VerifyCodeThrottle {
public:
    // The wait after an accepted request; also what the resend countdowns show.
    static constexpr int kWaitSeconds = 180;

    // Whole seconds until a code of this kind may be asked for the account
    // again, rounded up; 0 when it may be asked now.
    static int secondsLeft(int type, const std::string& account);
    // The server sent a code of this kind to the account just now; the next
    // one waits `waitSeconds` (the countdown the accepting page shows).
    static void accepted(int type, const std::string& account, int waitSeconds = kWaitSeconds);

    // Seconds on a clock that never goes back; empty restores the steady
    // clock (tests hand in the frame pump's clock).
    using Clock = std::function<double()>;
    static void setClock(Clock clock);
    // Forgets every request.
    static void reset();
};
