#include "core/ImLink.h"

#include "tim/TimClient.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>

// The table, event by event. "Let go" drops the attempt in use: its later
// events name an attempt the machine no longer has, and go unheard.
//
//   event           SignedOut  SigningIn        SignedIn          Waiting    Kicked     Leaving          Closed
//   signInAsked     begin      same: -          same: -           begin      other:     let go, begin    -
//                              other (or a new  other: let go,               begin
//                              signature): let  begin                        same: -
//                              go, begin
//   attemptEnded    -          0: SignedIn      -                 -          -          -                -
//                              loss: Waiting
//                              refused: SignedOut
//   lost            -          Waiting          Waiting (or       -          -          SignedOut        -
//                                               SignedOut after
//                                               a refused sign-out)
//   kicked          -          Kicked           Kicked            -          -          SignedOut        -
//   signOutAsked    -          let go,          Leaving           SignedOut  SignedOut  -                -
//                              SignedOut
//   signOutEnded    -          -                -                 -          -          0/loss: SignedOut -
//                                                                                       else: SignedIn
//   requestFailed   account    -                loss of its own   none (0):  -          -                -
//                   known:                      attempt: as lost  begin at
//                   begin                                         once, at most
//                                                                 one a first
//                                                                 pause
//   timerFired      -          -                -                 begin      -          -                -
//   exit            Closed     let go, Closed   let go, Closed    Closed     Closed     let go, Closed   -
//
// Events of an attempt that is not the one in use ("-" in every column)
// change nothing: a loss is heard only of the connection the machine uses.

const char* ImLink::name(State state) {
    switch (state) {
    case State::SignedOut: return "signed out";
    case State::SigningIn: return "signing in";
    case State::SignedIn: return "signed in";
    case State::Waiting: return "waiting to try again";
    case State::Kicked: return "kicked";
    case State::Leaving: return "signing out";
    case State::Closed: return "closed";
    }
    return "?";
}

bool ImLink::isLoss(int code) {
    return code == tim::kErrConnectionLost || code == tim::kErrNotLoggedIn || code == tim::kErrNotConnected;
}

double ImLink::pauseAfter(int failures) {
    if (failures <= 0) return 0;
    return std::min(kLongestPause, kFirstPause * std::ldexp(1.0, std::min(failures - 1, 16)));
}

void ImLink::setState(State state) {
    if (state == state_) return;
    LOG(INFO) << "TIM link: " << name(state_) << " -> " << name(state);
    state_ = state;
    effects_.stateChanged(state);
}

void ImLink::begin() {
    effects_.unplan();
    attempt_ = ++nextAttempt_;
    lastBegun_ = effects_.now();
    if (!askedByAccount_) ++attemptsAgain_;
    setState(State::SigningIn);
    effects_.beginAttempt(attempt_, account_);
}

void ImLink::letGo() {
    if (attempt_ == 0) return;
    const uint64_t gone = attempt_;
    attempt_ = 0;
    effects_.dropAttempt(gone);
}

void ImLink::waitAfterLoss() {
    letGo();
    plannedPause_ = pauseAfter(failures_);
    plannedAt_ = effects_.now();
    ++failures_;
    setState(State::Waiting);
    LOG(INFO) << "TIM link: next sign-in in " << plannedPause_ << " s";
    effects_.plan(plannedPause_);
}

void ImLink::signInAsked(const Account& account) {
    switch (state_) {
    case State::Closed:
        return;
    case State::SigningIn:
        // Asked again while under way: nothing, unless the service gave a
        // new signature meanwhile (the one on its way may be refused).
        if (account.user == account_.user && account.signature == account_.signature) return;
        break;
    case State::SignedIn:
        if (account.user == account_.user) {
            // A newer signature serves the next attempt.
            account_.signature = account.signature;
            return;
        }
        break;
    case State::Kicked:
        // The same account again is the program's own request (a page that
        // signs in as it opens): the user was told, and signing in would
        // kick the other device in turn.
        if (account.user == account_.user) return;
        break;
    case State::SignedOut:
    case State::Waiting:
    case State::Leaving:
        break;
    }
    letGo();
    account_ = account;
    // This attempt is the one that comes at once: should it fail, the
    // next waits the first pause.
    failures_ = 1;
    askedByAccount_ = true;
    begin();
}

void ImLink::attemptEnded(uint64_t id, int code) {
    if (state_ != State::SigningIn || id != attempt_) return;
    if (code == 0) {
        signedInAt_ = effects_.now();
        // A sign-in the account asked for starts a session afresh; one
        // after a loss counts as recovered only once its link has lasted.
        if (askedByAccount_) failures_ = 0;
        setState(State::SignedIn);
        effects_.signedIn(id);
        return;
    }
    if (!askedByAccount_) ++failedAgain_;
    askedByAccount_ = false;
    if (isLoss(code)) {
        LOG(WARNING) << "TIM sign-in failed [Code:" << code << "]; tried again";
        waitAfterLoss();
        return;
    }
    // The server answered and said no: the same signature would be
    // refused again.
    LOG(WARNING) << "TIM sign-in refused [Code:" << code << "]; not tried again";
    letGo();
    setState(State::SignedOut);
}

void ImLink::lost(uint64_t id) {
    if (id == 0 || id != attempt_) return;
    switch (state_) {
    case State::SigningIn:
        if (!askedByAccount_) ++failedAgain_;
        askedByAccount_ = false;
        LOG(WARNING) << "TIM connection lost while signing in; tried again";
        waitAfterLoss();
        return;
    case State::SignedIn:
        askedByAccount_ = false;
        if (account_.user.empty()) {
            // A sign-out the server refused left the link; it goes now.
            letGo();
            setState(State::SignedOut);
            return;
        }
        if (effects_.now() - signedInAt_ >= kLastedSeconds) failures_ = 0;
        LOG(WARNING) << "TIM connection lost; signing in again";
        waitAfterLoss();
        return;
    case State::Leaving:
        // The session ended with its connection.
        letGo();
        setState(State::SignedOut);
        return;
    default:
        return;
    }
}

void ImLink::kicked(uint64_t id) {
    if (id == 0 || id != attempt_) return;
    if (state_ == State::SigningIn || state_ == State::SignedIn) {
        LOG(INFO) << "TIM You are kicked by anther loginer!!!";
        letGo();
        setState(State::Kicked);
        effects_.tellKicked();
    } else if (state_ == State::Leaving) {
        letGo();
        setState(State::SignedOut);
    }
}

void ImLink::signOutAsked() {
    switch (state_) {
    case State::SignedIn:
        account_ = Account();
        setState(State::Leaving);
        effects_.signOut(attempt_);
        return;
    case State::SigningIn:
    case State::Waiting:
    case State::Kicked:
        letGo();
        effects_.unplan();
        account_ = Account();
        setState(State::SignedOut);
        return;
    case State::SignedOut:
    case State::Leaving:
    case State::Closed:
        return;
    }
}

void ImLink::signOutEnded(uint64_t id, int code) {
    if (state_ != State::Leaving || id != attempt_) return;
    if (code == 0 || isLoss(code)) {
        letGo();
        setState(State::SignedOut);
        return;
    }
    // Refused: the session stays, and the next sign-out tries again. It is
    // no longer wanted: a loss of it is not signed in again.
    setState(State::SignedIn);
}

void ImLink::requestFailed(uint64_t id, int code) {
    switch (state_) {
    case State::SignedIn:
        if (id != 0 && id == attempt_ && isLoss(code)) lost(id);
        return;
    case State::Waiting: {
        // A request that went out on the link that was lost adds nothing
        // to the loss: only one that found no link is the user waiting.
        if (id != 0) return;
        // The user is waiting: the attempt comes now, though never sooner
        // than a first pause after the last, so a user who taps on keeps
        // the server at a few attempts a second at most.
        const double since = effects_.now() - lastBegun_;
        if (since >= kFirstPause) {
            begin();
        } else if (plannedAt_ + plannedPause_ > lastBegun_ + kFirstPause) {
            plannedPause_ = lastBegun_ + kFirstPause - effects_.now();
            plannedAt_ = effects_.now();
            effects_.plan(plannedPause_);
        }
        return;
    }
    case State::SignedOut:
        // The account is known but not signed in (the server was away at
        // its first sign-in and refused nothing): the request signs it in.
        // A user who taps on after a refusal dials no faster either.
        if (!account_.user.empty() && isLoss(code) && effects_.now() - lastBegun_ >= kFirstPause) {
            failures_ = 1;
            askedByAccount_ = true;
            begin();
        }
        return;
    default:
        return;
    }
}

void ImLink::timerFired() {
    if (state_ == State::Waiting) begin();
}

void ImLink::exit() {
    if (state_ == State::Closed) return;
    letGo();
    effects_.unplan();
    setState(State::Closed);
}
