// The lobby link's end while an attempt hangs in its connect or its
// handshake, or has only just entered its start.
#include "GLSTestAccess.h"
#include "LobbyTestSupport.h"
#include "testing/Patience.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/Global.h"
#include "tarnix/lobby/GlsEvents.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// A start held as it enters the library's Start, until `release` holds.
struct HeldStart {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    std::function<bool()> release;

    void enter() {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        // Polled: the release is another object's state. Bounded, so a
        // fault shows as a failure rather than a hang.
        const auto end = Clock::now() + cocos2d::testing::kPatience;
        while (!(release && release()) && Clock::now() < end) changed.wait_for(lock, 1ms);
    }
    bool hasEntered() {
        std::lock_guard<std::mutex> lock(mutex);
        return entered;
    }
};

class LobbyLink : public LobbyFixture {
protected:
    void shapeEnvironment(GLS::Environment& env) override {
        env.startEntry = [hold = held] { hold->enter(); };
        held->release = [] { return true; };
    }

    size_t hellos() const { return server.requests("Hello").size(); }

    std::shared_ptr<HeldStart> held = std::make_shared<HeldStart>();
};

// Where the attempt of a reconnect hangs when the program ends (one that
// waits for the sign-in's answer: LobbyConnection's shutdown case).
enum class HungStep { Connect, Handshake };

// A listener whose queue of finished connects is full: the kernel drops
// the next SYN, and a connect to it waits for an answer that never comes.
class FullListener {
public:
    FullListener() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&addr), len), 0);
        EXPECT_EQ(::listen(listen_, 0), 0);
        EXPECT_EQ(::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len), 0);
        port_ = ntohs(addr.sin_port);
        // The one connect a queue of length 0 takes, never accepted.
        filler_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    }
    ~FullListener() {
        ::close(filler_);
        ::close(listen_);
    }
    int port() const { return port_; }

    // Whether a socket of this machine waits in SYN_SENT for the listener.
    bool connectWaiting() const {
        char remote[32];
        std::snprintf(remote, sizeof remote, "0100007F:%04X", port_);
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, peer, state;
            fields >> slot >> local >> peer >> state;
            if (peer == remote && state == "02") return true;
        }
        return false;
    }

private:
    int listen_ = -1;
    int filler_ = -1;
    int port_ = 0;
};

class LobbyLinkEnd : public LobbyLink, public ::testing::WithParamInterface<HungStep> {};

// The program's own order at its end: the lobby, the worker, the glue. The
// stop ends the attempt where it hangs (its connect and handshake are cut,
// not waited for), so the end is bounded by design: the two seconds are a
// busy machine's room, far below the attempt's own ten.
TEST_P(LobbyLinkEnd, AnExitDuringAHungAttemptEndsWithinTwoSeconds) {
    FullListener full;
    signIn();
    std::function<bool()> hung;
    switch (GetParam()) {
        case HungStep::Connect:
            Global::setGlsPort(full.port());
            hung = [&] { return full.connectWaiting(); };
            break;
        case HungStep::Handshake:
            server.setFrozen(true);
            hung = [&] { return server.heldConnections() == 1; };
            break;
    }
    passTheFirstGap();
    EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
    ASSERT_TRUE(pumpUntil(hung)) << "the attempt hangs";

    const auto t0 = Clock::now();
    GLS::shutdownInstance();
    worker.reset();
    GLS::destroyInstance();
    gls = nullptr;
    EXPECT_LT(millisecondsSince(t0), 2000);
    EXPECT_TRUE(logged("lobby start stopped while connecting")) << "ended by the stop, not by its deadline";
    EXPECT_TRUE(toasts().empty()) << "a stop is no failure to tell";
}

INSTANTIATE_TEST_SUITE_P(EachStep, LobbyLinkEnd,
                         ::testing::Values(HungStep::Connect, HungStep::Handshake),
                         [](const ::testing::TestParamInfo<HungStep>& info) {
                             return info.param == HungStep::Connect ? "Connect" : "Handshake";
                         });

// The glue can go without the program's order (a test's end, the statics
// of a process that returns from main): a reconnect that enters its start
// just after the glue's stop sees that stop there and ends at once, and the
// glue waits for it, however long, before anything of it is freed. Run
// under the sanitizers, a task on the freed glue is reported.
TEST_F(LobbyLink, AGlueThatGoesAsAReconnectEntersItsStartIsFreedOnlyAfterIt) {
    held->release = GLSTestAccess::tasksGateClosed(*gls);
    signIn();
    // A start that got through would wait the sign-in's ten seconds.
    server.setSilent(true);
    passTheFirstGap();
    EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
    ASSERT_TRUE(pumpUntil([&] { return held->hasEntered(); }));

    // The worker goes on: only the glue ends. Its end stops the link, then
    // closes the gate, which lets the held start go on.
    const auto t0 = Clock::now();
    GLS::destroyInstance();
    gls = nullptr;
    EXPECT_LT(millisecondsSince(t0), 2000);
    auto done = std::make_shared<std::atomic<bool>>(false);
    worker->post([done] { *done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done->load(); }));
    EXPECT_EQ(hellos(), 0u) << "the stopped start reached no lobby";
    EXPECT_TRUE(logged("lobby start stopped before it connected"));
    EXPECT_FALSE(logged("10 s into the lobby glue's end"));
    // What the timeline and the worker still hold of the glue runs nothing.
    timeline.advance(GLS::kRetryMaxMs / 1000.0);
    *done = false;
    worker->post([done] { *done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done->load(); }));
    EXPECT_EQ(hellos(), 0u);
    EXPECT_TRUE(toasts().empty());
}

}  // namespace
