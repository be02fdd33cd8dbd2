// The messaging link's state machine against a plain model of what the
// account asked for: each byte of the input is one step (the account signs
// in, as itself or as another account, or signs out; an attempt ends well,
// is refused or finds no server; the connection is lost, or silent until a
// time-out; another device kicks the account; a request of the user's
// fails; time passes; the program ends), applied to the current attempt or
// to one the machine let go of. After every step:
// - while the account wants its messaging (it asked, and no sign-out, kick,
//   refusal or exit came since), a sign-in is running, planned or done;
// - it is never signed in, or signing in, after a sign-out, a kick, a
//   refusal or the exit, until the account asks again;
// - at most one attempt is alive, and only the alive one is ever signed out;
// - the attempts the account did not ask for in that step come a first
//   pause apart at least.
#include "FuzzHarness.h"

#include "core/ImLink.h"
#include "tim/TimClient.h"

#include <glog/logging.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::string trail;
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "im link: %s\n%s\n", what.c_str(), trail.c_str());
    std::abort();
}

struct World : ImLink::Effects {
    double clock = 0;
    bool planned = false;
    double plannedAt = 0;
    std::set<uint64_t> alive;    // attempts begun and not dropped
    std::set<uint64_t> everyOne; // every attempt begun
    std::set<uint64_t> dead;     // whose connection went (lost, kicked, failed)
    uint64_t signingOut = 0;
    std::vector<double> begunAlone; // when the machine began one by itself
    bool askedNow = false;          // the step is the account's own ask

    void beginAttempt(uint64_t id, const ImLink::Account&) override {
        if (!alive.empty()) finding("an attempt begun beside another");
        if (!everyOne.insert(id).second) finding("an attempt begun twice");
        alive.insert(id);
    }
    void dropAttempt(uint64_t id) override {
        if (!alive.erase(id)) finding("an attempt dropped that was not alive");
        if (signingOut == id) signingOut = 0;
    }
    void signOut(uint64_t id) override {
        if (!alive.count(id)) finding("a sign-out on an attempt not alive");
        signingOut = id;
    }
    void signedIn(uint64_t id) override {
        if (!alive.count(id)) finding("signed in on an attempt not alive");
    }
    void plan(double seconds) override {
        if (seconds < 0 || seconds > ImLink::kLongestPause) finding("a pause out of bounds");
        planned = true;
        plannedAt = clock + seconds;
    }
    void unplan() override { planned = false; }
    void tellKicked() override {}
    double now() override { return clock; }
    void stateChanged(ImLink::State) override {}
};

// What the account asked for, as a user would say it.
struct Wish {
    bool wanted = false; // asked to sign in, and nothing ended it since
};

void check(const ImLink& link, const World& world, const Wish& wish) {
    using State = ImLink::State;
    const State state = link.state();
    if (wish.wanted) {
        const bool running = state == State::SigningIn && world.alive.count(link.attempt());
        const bool done = state == State::SignedIn && world.alive.count(link.attempt()) &&
                          !world.dead.count(link.attempt());
        const bool plannedNext = state == State::Waiting && world.planned;
        if (!running && !done && !plannedNext) finding(std::string("wanted, yet ") + ImLink::name(state));
    } else if (state == State::SigningIn || (state == State::SignedIn && !link.account().user.empty())) {
        finding(std::string("not wanted, yet ") + ImLink::name(state));
    }
    if (state == State::Waiting && !world.planned) finding("waiting for nothing");
    if ((state == State::SignedOut || state == State::Kicked || state == State::Closed) && !world.alive.empty()) {
        finding("an attempt left alive");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        FLAGS_minloglevel = 3;
        return true;
    }();
    (void)quiet;
    World world;
    trail.clear();
    ImLink link(world);
    Wish wish;
    const ImLink::Account accounts[] = {{"10001", "sig-a"}, {"10002", "sig-b"}};
    uint64_t lastAlive = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t step = data[i];
        trail += std::to_string(step & 0x0f) + (step & 0x80 ? "s" : "") + (step & 0x40 ? "n" : "") + "(" + ImLink::name(link.state()) + ") ";
        // Most steps go to the attempt in use; some to one long let go of.
        const bool stale = (step & 0x80) != 0 && lastAlive > 1;
        const uint64_t current = link.attempt();
        const uint64_t target = stale ? lastAlive - 1 : current;
        const size_t begunBefore = world.everyOne.size();
        const ImLink::State before = link.state();
        world.askedNow = false;
        switch (step & 0x0f) {
        case 0:
        case 1:
            link.signInAsked(accounts[step & 1]);
            wish.wanted = link.state() != ImLink::State::Closed &&
                          !(before == ImLink::State::Kicked && link.state() == ImLink::State::Kicked);
            world.askedNow = true;
            break;
        case 2:
            link.signOutAsked();
            if (link.state() != ImLink::State::Closed) wish.wanted = false;
            break;
        case 3:
            link.attemptEnded(target, 0);
            break;
        case 4:
            // An attempt ends once: one that ended already is not failed by this.
            if (before == ImLink::State::SigningIn && target == current) world.dead.insert(target);
            link.attemptEnded(target, tim::kErrNotConnected);
            break;
        case 5:
            link.attemptEnded(target, 70001);
            if (!stale && before == ImLink::State::SigningIn) wish.wanted = false;
            break;
        case 6:
        case 7:
            world.dead.insert(target);
            link.lost(target);
            break;
        case 8:
            world.dead.insert(target);
            link.kicked(target);
            if (!stale && (before == ImLink::State::SigningIn || before == ImLink::State::SignedIn)) wish.wanted = false;
            break;
        case 9:
            // A request of a signed-in link that found its connection gone: it is.
            if (!(step & 0x40) && before == ImLink::State::SignedIn && target == current) world.dead.insert(target);
            link.requestFailed(step & 0x40 ? 0 : target, tim::kErrNotConnected);
            // A known account's request signs it in again, as its own ask.
            if (before == ImLink::State::SignedOut && link.state() == ImLink::State::SigningIn) wish.wanted = true;
            break;
        case 10:
            link.signOutEnded(world.signingOut ? world.signingOut : target, step & 0x40 ? 9001 : 0);
            break;
        case 11:
        case 12:
        case 13: {
            // Time passes; a timer that comes due fires.
            world.clock += (step >> 4 & 0x7) * 0.25 + 0.1;
            if (world.planned && world.clock >= world.plannedAt) {
                world.planned = false;
                link.timerFired();
            }
            break;
        }
        case 14:
            world.clock += ImLink::kLastedSeconds;
            break;
        case 15:
            link.exit();
            wish.wanted = false;
            break;
        }
        // A sign-out the server refused keeps the link, no longer wanted.
        if (link.state() == ImLink::State::SignedIn && link.account().user.empty()) wish.wanted = false;
        if (world.everyOne.size() > begunBefore) {
            lastAlive = link.attempt();
            if (!world.askedNow) world.begunAlone.push_back(world.clock);
        }
        check(link, world, wish);
    }
    // Attempts the step did not ask for: a first pause apart at least.
    for (size_t i = 1; i < world.begunAlone.size(); ++i) {
        if (world.begunAlone[i] - world.begunAlone[i - 1] < ImLink::kFirstPause - 1e-9) {
            finding("two attempts sooner than a first pause apart");
        }
    }
    return 0;
}

std::vector<std::string> fuzzSeeds() {
    // Random walks too, the same every run: the ordinary test run goes
    // through these, the fuzzer starts from them.
    std::vector<std::string> seeds;
    std::mt19937 random(20261231);
    for (int walk = 0; walk < 2000; ++walk) {
        std::string steps(1 + random() % 300, '\0');
        for (char& step : steps) step = static_cast<char>(random() & 0xff);
        seeds.push_back(std::move(steps));
    }
    const std::vector<std::string> chosen = {
        std::string("\x00\x03\x06\x0b\x0b\x03\x07\x2b\x2b\x2b", 10), // a sign-in, a loss, signed in again
        std::string("\x00\x04\x0b\x04\x0b\x0b\x03\x08\x09\x49\x0b\x00", 12), // failures, a kick, requests
        std::string("\x00\x03\x02\x0a\x01\x03\x06\x86\x0f", 9),            // sign-out, account change, stale loss
        std::string("\x00\x03\x06\x03\x06\x03\x06\x2b\x03\x06\x4b\x0e\x06", 13), // a flapping server
    };
    seeds.insert(seeds.end(), chosen.begin(), chosen.end());
    return seeds;
}
