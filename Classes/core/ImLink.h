#pragma once

#include <cstdint>
#include <string>

// The life of the messaging link, as one state machine: whether the account
// is signed in to the messaging service, signing in, waiting to try again
// after a loss, kicked by another sign-in, signing out, or gone with the
// program. Every event has one transition from every state (the table is
// ImLink.cpp); what the machine does goes through its Effects, so the same
// machine runs over the real messaging client and under a test's model.
//
// An attempt (a connection and its sign-in) belongs to the account that
// began it: events name the attempt they come from, and those of an
// attempt the machine has let go of are not heard. A loss is never dropped:
// a loss of the attempt in use moves the machine on from every state that
// has one.
//
// One thread only (the UI thread in the program): events from the
// messaging thread are posted to it in the order they happened.
class ImLink {
public:
    enum class State {
        SignedOut, // no session wanted (the start, a sign-out, a refused sign-in)
        SigningIn, // an attempt runs
        SignedIn,  // the attempt in use signed in
        Waiting,   // the connection went: the next attempt is planned
        Kicked,    // another sign-in of the account took its place: nothing signs in by itself
        Leaving,   // the sign-out was asked of the server
        Closed,    // the program ends: nothing starts again
    };
    static const char* name(State state);

    struct Account {
        std::string user;      // the messaging identifier
        std::string signature; // the service's signature for it
    };

    // What the machine does. Each call is made from the thread of the
    // machine's events, which may be inside one of its own event calls.
    class Effects {
    public:
        virtual ~Effects() = default;
        // Connects and signs `account` in as attempt `id`; its end comes as
        // attemptEnded(id, code), its connection's end as lost(id), a kick
        // as kicked(id).
        virtual void beginAttempt(uint64_t id, const Account& account) = 0;
        // The attempt's connection goes at once, without a word to the
        // server; nothing of it is heard any more.
        virtual void dropAttempt(uint64_t id) = 0;
        // Asks the server to end the signed-in session of attempt `id`;
        // its answer comes as signOutEnded(id, code).
        virtual void signOut(uint64_t id) = 0;
        // What follows a sign-in: the user's nickname and face told, the
        // conversations read.
        virtual void signedIn(uint64_t id) = 0;
        // timerFired() comes after `seconds`, in place of one planned before.
        virtual void plan(double seconds) = 0;
        virtual void unplan() = 0;
        // The user learns that another sign-in of his account took over.
        virtual void tellKicked() = 0;
        // Seconds of the clock the pauses are counted on.
        virtual double now() = 0;
        virtual void stateChanged(State state) = 0;
    };

    // The first pause after a failed attempt, doubled at each failure up to
    // the longest.
    static constexpr double kFirstPause = 1.0;
    static constexpr double kLongestPause = 30.0;
    // A link that lasted this long counts as recovered: the pause after its
    // loss starts again from nothing. One lost sooner (a server that signs
    // the user in and drops him) lets the pause grow on.
    static constexpr double kLastedSeconds = 30.0;

    explicit ImLink(Effects& effects) : effects_(effects) {}
    ImLink(const ImLink&) = delete;
    ImLink& operator=(const ImLink&) = delete;

    // The account asks for its messaging (the home page's sign-in, or the
    // program's own after a refused request); another account in place of
    // the one signed in is an account change.
    void signInAsked(const Account& account);
    void attemptEnded(uint64_t id, int code);
    // The attempt's connection ended, or one of its requests found no
    // answer in time.
    void lost(uint64_t id);
    void kicked(uint64_t id);
    void signOutAsked();
    void signOutEnded(uint64_t id, int code);
    // A request of the user's (a text, a read of the conversations) found
    // the link gone: `id` is the attempt it went out on, 0 when there was
    // none. It hurries a planned attempt, and never undoes a kick.
    void requestFailed(uint64_t id, int code);
    void timerFired();
    void exit();

    State state() const { return state_; }
    // The attempt in use (signing in, signed in or leaving), 0 when none.
    uint64_t attempt() const { return attempt_; }
    const Account& account() const { return account_; }
    // The pause the next attempt waits for, while Waiting.
    double plannedPause() const { return plannedPause_; }

    // Whether a result code says the connection or the session is gone
    // (a server that is away, not one that refused).
    static bool isLoss(int code);
    // The pause before the attempt after `failures` failed ones in a row.
    static double pauseAfter(int failures);

    // The attempts the machine began by itself (after a loss: not those
    // the account asked for) since construction, and those of them that
    // failed; for tests and the log.
    int attemptsAgain() const { return attemptsAgain_; }
    int failedAgain() const { return failedAgain_; }

private:
    void setState(State state);
    void begin();
    // The attempt in use goes (with a word to the server or without).
    void letGo();
    void waitAfterLoss();

    Effects& effects_;
    State state_ = State::SignedOut;
    Account account_;
    uint64_t attempt_ = 0;
    uint64_t nextAttempt_ = 0;
    // Attempts failed or links lost before they lasted, since the last link
    // that lasted or the last sign-in the account asked for.
    int failures_ = 0;
    // The attempt in use was asked for by the account, not by a loss.
    bool askedByAccount_ = false;
    double signedInAt_ = 0;
    double lastBegun_ = -1e300;
    double plannedPause_ = 0;
    double plannedAt_ = 0;
    int attemptsAgain_ = 0;
    int failedAgain_ = 0;
};
