// The lobby link against a lobby that stops answering while its connection
// stays up (frozen, as a stopped process is), and the link's end while an
// attempt hangs in its connect, its handshake or its sign-in, or has only
// just entered its start.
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
#include "core/WorkThread.h"
#include "tarnix/lobby/GlsEvents.h"

namespace {

using namespace lobby_test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Tarnix::GlsConnect;

constexpr char kBackToast[] = "已重新连接到游戏大厅";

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
        env.linkClock = [this] { return linkTimeline.now(); };
        env.postLinkTick = [this](GLS::Task task, int delayMs) { linkTimeline.postDelayed(std::move(task), delayMs); };
        env.startEntry = [hold = held] { hold->enter(); };
        held->release = [] { return true; };
    }

    size_t hellos() const { return server.requests("Hello").size(); }
    size_t losses() const { return eventCount(Tarnix::GlsEvent_Disconnected); }

    // The link's clock moves on, and the tick that falls due runs (one: the
    // next is due a tick later), and so does what it posted.
    void tick(double seconds = kTick) {
        linkTimeline.advance(seconds);
        drainWorker();
        pump.frames(2);
    }


    // The reconnect's pause runs out on the glue's own clock.
    void reconnectAfterThePause(size_t hellosBefore) {
        timeline.advance(GLS::kRetryMaxMs / 1000.0);
        ASSERT_TRUE(pumpUntilToast(kBackToast));
        EXPECT_EQ(hellos(), hellosBefore + 1);
        EXPECT_TRUE(gls->isConnected());
        clearScreen();
    }

    static constexpr double kTick = GLS::kLinkTickMs / 1000.0;
    // The link's own clock, apart from the reconnect's.
    FakeTimeline linkTimeline{worker.get()};
    std::shared_ptr<HeldStart> held = std::make_shared<HeldStart>();
};

// A frozen lobby answers nothing, yet its kernel keeps the connection up:
// only the link's own deadline tells it from a quiet one. A request sent to
// it is found out sooner than a silence.
TEST_F(LobbyLink, AFrozenLobbyIsLostWithinTheLinksBoundAndReachedAgainAfterThePause) {
    struct Case {
        const char* what;
        bool request;
        double bound;  // link seconds from the freeze to the loss
    };
    // Each bound has two ticks' room: the one that sends the ping and the
    // one that finds it unanswered fall on the link's tick.
    const double tickRoom = 2 * kTick;
    const Case cases[] = {
        {"a quiet connection", false, GlsConnect::kQuietBeforePingSeconds + GlsConnect::kAnswerSeconds + tickRoom},
        {"a request unanswered", true, GlsConnect::kAnswerSeconds + tickRoom},
    };
    connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tick();  // the link has heard the lobby up to now
        const size_t lossesBefore = losses();
        const size_t hellosBefore = hellos();
        server.setFrozen(true);
        const double frozenAt = linkTimeline.now();
        const auto frozenFor = [&] { return linkTimeline.now() - frozenAt; };
        if (c.request) {
            ASSERT_EQ(gls->requestRunningGame(), 0);
        }
        while (losses() == lossesBefore && frozenFor() <= 3 * c.bound) tick();
        ASSERT_EQ(losses(), lossesBefore + 1) << "the loss after " << frozenFor() << " s";
        EXPECT_LE(frozenFor(), c.bound);
        EXPECT_TRUE(logged("lobby did not answer for"));
        EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected) << "down from the loss on";
        // Nothing is tried before the pause: the link does not hammer a
        // lobby that just went quiet.
        EXPECT_EQ(hellos(), hellosBefore);
        server.setFrozen(false);
        ASSERT_NO_FATAL_FAILURE(reconnectAfterThePause(hellosBefore));
        EXPECT_EQ(losses(), lossesBefore + 1) << "one loss, said once";
    }
    EXPECT_EQ(gls->requestRunningGame(), 0);
}

// A lobby that answers its pings keeps its connection, however long it
// stays quiet.
TEST_F(LobbyLink, ALobbyThatAnswersItsPingsStaysConnected) {
    connect();
    tick();
    for (size_t round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        tick(GlsConnect::kQuietBeforePingSeconds);
        ASSERT_TRUE(pumpUntil([&] { return server.pingsAnswered() == round; })) << "a quiet lobby is pinged";
        // Sent after the pong, so read after it: the link has the answer.
        ASSERT_TRUE(push(Tarnix::GlsEvent_AccountStatusText, std::string("still here")));
        tick(GlsConnect::kAnswerSeconds + kTick);
    }
    pump.frames(5);
    EXPECT_EQ(losses(), 0u);
    EXPECT_TRUE(gls->isConnected());
    EXPECT_EQ(gls->requestRunningGame(), 0);
    EXPECT_TRUE(server.waitForRequests("RequestRunningGame", 1, cocos2d::testing::kPatience));
}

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
    ASSERT_NO_FATAL_FAILURE(drainWorker());
    EXPECT_EQ(hellos(), 0u) << "the stopped start reached no lobby";
    EXPECT_TRUE(logged("lobby start stopped before it connected"));
    EXPECT_FALSE(logged("10 s into the lobby glue's end"));
    // What the timeline and the worker still hold of the glue runs nothing.
    timeline.advance(GLS::kRetryMaxMs / 1000.0);
    ASSERT_NO_FATAL_FAILURE(drainWorker());
    EXPECT_EQ(hellos(), 0u);
    EXPECT_TRUE(toasts().empty());
}

// The glue as the program makes it, with a worker of its own: an attempt
// that hangs in its handshake holds that worker alone, and the delayed-task
// worker, whose turns write the preferences and the database, goes on
// while it hangs.
class LobbyOwnWorker : public LobbyLink {
protected:
    void shapeEnvironment(GLS::Environment& env) override {
        LobbyLink::shapeEnvironment(env);
        env.worker = nullptr;
    }
};

TEST_F(LobbyOwnWorker, AnAttemptHungInItsHandshakeHoldsNoTurnOfTheDelayedTaskWorker) {
    signIn();
    server.setFrozen(true);
    passTheFirstGap();
    EXPECT_EQ(gls->requestRunningGame(), GLS::kNotConnected);
    ASSERT_TRUE(pumpUntil([&] { return server.heldConnections() == 1; })) << "the attempt hangs";

    auto ran = std::make_shared<std::atomic<bool>>(false);
    WorkThread::getInstance()->post([ran] { *ran = true; });
    ASSERT_TRUE(pumpUntil([&] { return ran->load(); }));
    EXPECT_FALSE(logged("lobby start: ")) << "the turn came only once the attempt had ended";
    EXPECT_EQ(server.heldConnections(), 1) << "while the attempt still hangs";
}

}  // namespace
