// One region's measurement against WebSocket test servers on loopback: the
// connection attempts and their forms, the ping rounds with the switch to
// the backup address, the bandwidth phase's pace, silence, drops and stops.
#include "speedtest/SpeedTest.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api_support/WebApiTestSupport.h"
#include "http/HttpTestServer.h"

namespace {

using testserver::HttpTestServer;
using testserver::WebSocketScript;
using Result = SpeedTest::SpeedTestResult;
using namespace std::chrono_literals;

// A port on 127.0.0.1 with nothing listening.
std::string refusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port field stays zero, so bind makes the kernel pick a free port and getsockname reads
    // back which one it was. The socket never listens and is closed before the function returns,
    // so a later connect to that port finds nobody and is refused.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The kernel fills in the port in network byte order, while the callers need it as decimal
    // text.
    return std::to_string(ntohs(address.sin_port));
}

// What one Do call reported through its progress function.
class Progress {
public:
    // The returned function holds a pointer to this object, so the Progress must outlive the Do
    // call it is passed to. The lock is needed because some tests run Do on a second thread.
    std::function<void(float)> callback() {
        return [this](float value) {
            std::lock_guard<std::mutex> lock(mutex_);
            values_.push_back(value);
        };
    }
    // Hands out a copy made under the lock, so callers can iterate without holding it. The two
    // helpers below work on such a snapshot, and a test function passed to any() runs with the
    // mutex free.
    std::vector<float> values() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return values_;
    }
    size_t zeros() const {
        const auto all = values();
        return static_cast<size_t>(std::count(all.begin(), all.end(), 0.0f));
    }
    bool any(const std::function<bool(float)>& test) const {
        const auto all = values();
        return std::any_of(all.begin(), all.end(), test);
    }

private:
    mutable std::mutex mutex_;
    std::vector<float> values_;
};

// GoogleTest builds a new fixture for each test, so the log, the servers and the progress start
// fresh there. Passes of a loop inside one test share them, which is why such tests compare log
// counts before and after or use local servers and Progress objects.
class SpeedTestRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(main.start()); }

    std::string port() const { return std::to_string(main.port()); }
    // Counts lines that contain the text, not occurrences: a line holding it twice counts once.
    size_t logged(const std::string& part) const {
        const auto lines = log.lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }
    // A backup host of the same service: 127.0.0.2 at the main port. The
    // kernel gave that port as free on 127.0.0.1 only; while another program
    // holds it on 127.0.0.2, the main server takes another one, a bounded
    // number of times.
    void startBackup(const WebSocketScript& script) {
        constexpr int kTries = 16;
        bool started = backup.start("127.0.0.2", main.port());
        // Counting starts at 1 because the start above was the first try. Each further try
        // restarts the main server, so callers must read port() only after this helper, and a
        // script set on the main server beforehand has to survive the restart.
        for (int tries = 1; !started && tries < kTries; ++tries) {
            main.stop();
            ASSERT_TRUE(main.start());
            started = backup.start("127.0.0.2", main.port());
        }
        ASSERT_TRUE(started) << "no port free on both 127.0.0.1 and 127.0.0.2 in " << kTries << " tries";
        backup.setWebSocket("/ws", script);
    }

    webapi_test::LogCapture log;
    HttpTestServer main;
    HttpTestServer backup;
    Progress progress;
};

TEST_F(SpeedTestRun, AMainAddressThatRefusesWithoutBackupFailsWithoutConnection) {
    SpeedTest test;
    const Result result = test.Do("127.0.0.1", "", refusedPort(), SpeedTest::kSingleBandwidth, progress.callback());
    // Across these tests, -2 in both fields means the run got no connection, while -1 marks a
    // figure that was not measured although a connection was made.
    EXPECT_EQ(result.ping, -2);
    EXPECT_EQ(result.kbps, -2);
    EXPECT_EQ(logged("SpeedTest::Do[Connect IP:127.0.0.1, port:"), 2u) << "the two plain attempts";
    EXPECT_TRUE(progress.values().empty());
    EXPECT_EQ(logged("SpeedTest::Do[Start]"), 1u);
    EXPECT_EQ(logged("SpeedTest::Do[Exit]"), 1u);
}

TEST_F(SpeedTestRun, AServerThatNeverCompletesTheHandshakeSeesTwoPlainAndTwoMappedAttempts) {
    for (const WebSocketScript::Upgrade upgrade : {WebSocketScript::Upgrade::Silent, WebSocketScript::Upgrade::Refuse}) {
        SCOPED_TRACE(upgrade == WebSocketScript::Upgrade::Silent ? "silent" : "refused");
        // A new server for each pass keeps its connection count at zero to begin with, so the
        // exact count below belongs to this pass alone.
        HttpTestServer server;
        ASSERT_TRUE(server.start());
        WebSocketScript script;
        script.upgrade = upgrade;
        server.setWebSocket("/ws", script);
        SpeedTest::Limits limits;
        // The silent server lets every attempt run into this limit, so four attempts cost about
        // 0.8 s.
        limits.handshake = 200ms;
        SpeedTest test(limits);
        const Result result = test.Do("127.0.0.1", "", std::to_string(server.port()), SpeedTest::kPingOnly,
                                      progress.callback());
        EXPECT_EQ(result.ping, -2);
        EXPECT_EQ(result.kbps, -2);
        // The v4-mapped form reaches the same IPv4 listener.
        EXPECT_TRUE(server.waitForConnections(4, cocos2d::testing::kPatience));
        // The wait above covers too few connections; the exact comparison also catches a fifth one
        // already accepted.
        EXPECT_EQ(server.acceptedConnections(), 4);
    }
}

TEST_F(SpeedTestRun, PingOnlyMeasuresThreeRoundsAndAsksForNoStream) {
    WebSocketScript script;
    script.pingDelayMs = 30;
    // The server has a megabyte on offer, so the absence of a "send" text below shows that the
    // client did not ask for it.
    script.sendBytes = 1024 * 1024;
    main.setWebSocket("/ws", script);
    SpeedTest test;
    const Result result = test.Do("127.0.0.1", "", port(), SpeedTest::kPingOnly, progress.callback());
    EXPECT_GE(result.ping, 30);
    EXPECT_LT(result.ping, 500);
    EXPECT_EQ(result.kbps, -1);
    EXPECT_EQ(main.webSocketTexts("/ws"), (std::vector<std::string>{"ping", "ping", "ping"}));
    EXPECT_EQ(progress.values(), std::vector<float>{0.0f});
    EXPECT_EQ(logged("SpeedTest::Do[Ping => " + std::to_string(result.ping) + "]"), 1u);
    EXPECT_EQ(logged("SpeedTest::Do[Bandwidth"), 0u);
}

// Another program listens on 127.0.0.2 at the port the kernel gave the main
// server: the backup still comes up, at a port both servers share.
TEST_F(SpeedTestRun, TheBackupFindsAPortFreeOnBothAddressesWhenAnotherProgramHoldsTheFirst) {
    // Kept before startBackup, which has to move the main server to another port for this test to
    // pass.
    const int held = main.port();
    // Closes the descriptor on every way out of the test, including a failed ASSERT, which returns
    // early.
    struct Holder {
        int fd;
        ~Holder() { ::close(fd); }
    } holder{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    ASSERT_GE(holder.fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(held));
    // The addition happens in host byte order, before htonl: 0x7F000001 plus 1 is 0x7F000002,
    // which is 127.0.0.2.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1);
    // A bind that fails finds the port held already.
    if (::bind(holder.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        ASSERT_EQ(::listen(holder.fd, 1), 0);
    }
    main.setWebSocket("/ws", WebSocketScript());
    startBackup(WebSocketScript());
    ASSERT_NE(main.port(), held);
    EXPECT_EQ(backup.port(), main.port());
    // Each address is used as the main one with no backup, so a good ping proves that this very
    // server answers at the shared port.
    for (const char* host : {"127.0.0.1", "127.0.0.2"}) {
        SCOPED_TRACE(host);
        SpeedTest test;
        EXPECT_GE(test.Do(host, "", port(), SpeedTest::kPingOnly, progress.callback()).ping, 0);
    }
}

TEST_F(SpeedTestRun, ASlowMainPingSwitchesOnceToTheBackupAndMeasuresThere) {
    WebSocketScript slow;
    slow.pingDelayMs = 1200;
    main.setWebSocket("/ws", slow);
    WebSocketScript quick;
    quick.pingDelayMs = 20;
    startBackup(quick);
    SpeedTest test;
    const Result result = test.Do("127.0.0.1", "127.0.0.2", port(), SpeedTest::kPingOnly, progress.callback());
    EXPECT_EQ(logged("SpeedTest::Do[TIMEOUT_RETRY]"), 1u);
    EXPECT_EQ(progress.zeros(), 2u) << "one progress(0) per connection";
    EXPECT_GE(result.ping, 20);
    // A bound below the main server's 1200 ms delay shows that the figure comes from the backup
    // alone.
    EXPECT_LT(result.ping, 1000);
    // A single ping on the main server means the first slow round is enough to switch; the backup
    // then gets all three rounds from the start.
    EXPECT_EQ(main.webSocketTexts("/ws").size(), 1u);
    EXPECT_EQ(backup.webSocketTexts("/ws"), (std::vector<std::string>{"ping", "ping", "ping"}));
    EXPECT_EQ(logged("SpeedTest::Do[Connect IP:127.0.0.2, port:"), 1u) << "one attempt per form after the switch";
}

TEST_F(SpeedTestRun, ASlowPingWithoutAnotherAddressToTryFails) {
    WebSocketScript slow;
    slow.pingDelayMs = 1200;
    main.setWebSocket("/ws", slow);
    startBackup(slow);
    struct Case {
        const char* name;
        const char* backupAddr;
        size_t switches;
    };
    for (const Case& c : {Case{"no backup", "", 0}, Case{"backup slow too", "127.0.0.2", 1}}) {
        SCOPED_TRACE(c.name);
        // Both passes write to the same log, so only the difference belongs to this one.
        const size_t before = logged("SpeedTest::Do[TIMEOUT_RETRY]");
        SpeedTest test;
        const Result result = test.Do("127.0.0.1", c.backupAddr, port(), SpeedTest::kPingOnly, progress.callback());
        EXPECT_EQ(result.ping, -1);
        EXPECT_EQ(result.kbps, -1);
        EXPECT_EQ(logged("SpeedTest::Do[TIMEOUT_RETRY]") - before, c.switches);
    }
}

TEST_F(SpeedTestRun, AStreamAtAKnownRateMeasuresNearThatRate) {
    struct Case {
        const char* name;
        std::uint64_t bytesPerSecond;
        double windowSeconds;  // 0: the default
        bool endsAtFullProgress;
    };
    // The first ends on the byte target (2,150,400 bytes in about 2 s), the
    // second on a shortened window.
    const Case cases[] = {
        {"ends on the bytes", 1024 * 1024, 0, true},
        {"ends on the time", 128 * 1024, 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpTestServer server;
        ASSERT_TRUE(server.start());
        WebSocketScript script;
        script.bytesPerSecond = c.bytesPerSecond;
        // Ten seconds of stream outlast both endings, so it is the client that stops measuring,
        // not the server that runs dry.
        script.sendMs = 10000;
        script.frameBytes = 4096;
        server.setWebSocket("/ws", script);
        SpeedTest::Limits limits;
        if (c.windowSeconds > 0) limits.windowSeconds = c.windowSeconds;
        SpeedTest test(limits);
        Progress seen;
        const Result result =
            test.Do("127.0.0.1", "", std::to_string(server.port()), SpeedTest::kSingleBandwidth, seen.callback());
        // Bytes a second become kilobits of 1024 bits: 1 MiB/s gives 8192, accepted from 4096 to
        // 9011, and 128 KiB/s gives 1024, accepted from 512 to 1126.
        const int rateKbps = static_cast<int>(c.bytesPerSecond * 8 / 1024);
        EXPECT_GE(result.ping, 0);
        EXPECT_GE(result.kbps, rateKbps / 2);
        EXPECT_LE(result.kbps, rateKbps * 11 / 10);
        const std::vector<float> values = seen.values();
        // At least three values are required before the duplicate check below may step past the
        // first one.
        ASSERT_GE(values.size(), 3u);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        // The search skips the first value, the zero reported on connecting, so the bandwidth
        // phase may open with a zero of its own. As the values are sorted, comparing neighbours
        // finds every other repeat.
        EXPECT_EQ(std::adjacent_find(values.begin() + 1, values.end()), values.end()) << "each percent once";
        if (c.endsAtFullProgress) {
            EXPECT_FLOAT_EQ(values.back(), 1.0f);
        }
        EXPECT_EQ(server.webSocketTexts("/ws"), (std::vector<std::string>{"ping", "ping", "ping", "send"}));
    }
}

TEST_F(SpeedTestRun, ASilentStreamEndsWithTheWindowUnmeasured) {
    main.setWebSocket("/ws", WebSocketScript{});
    SpeedTest::Limits limits;
    limits.windowSeconds = 1.0;
    SpeedTest test(limits);
    const auto started = std::chrono::steady_clock::now();
    const Result result = test.Do("127.0.0.1", "", port(), SpeedTest::kSingleBandwidth, progress.callback());
    // The run must last the whole window: a silent stream is not given up early.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_GE(result.ping, 0);
    EXPECT_EQ(result.kbps, -1);
    EXPECT_TRUE(progress.any([](float p) { return p > 0.2f; })) << "the time alone moves the bar";
    EXPECT_EQ(logged("SpeedTest::Do[Bandwidth => -1]"), 1u);
}

TEST_F(SpeedTestRun, AConnectionDroppedMidStreamMeasuresWhatArrived) {
    WebSocketScript script;
    script.sendBytes = 4 * 1024 * 1024;
    // The drop comes after 307,200 bytes, about 14 percent of the 2,150,400-byte target, while the
    // script promises 4 MiB, so only the lost connection can cut the stream short.
    script.dropAfterBytes = 300 * 1024;
    main.setWebSocket("/ws", script);
    SpeedTest test;
    const Result result = test.Do("127.0.0.1", "", port(), SpeedTest::kSingleBandwidth, progress.callback());
    EXPECT_GE(result.ping, 0);
    EXPECT_GT(result.kbps, 0);
    EXPECT_FALSE(progress.any([](float p) { return p >= 1.0f; })) << "300 KB is short of the target";
}

TEST_F(SpeedTestRun, AConnectionLostDuringThePingFailsIt) {
    WebSocketScript script;
    // The reply is held back long enough for the server to be stopped after the ping arrives and
    // before it is answered.
    script.pingDelayMs = 3000;
    main.setWebSocket("/ws", script);
    SpeedTest test;
    // Do blocks, so it runs on its own thread while this one stops the server. A future from
    // std::async waits in its destructor, and it is declared after the SpeedTest, so the object
    // outlives the run even if an ASSERT returns early.
    auto run = std::async(std::launch::async, [&] {
        return test.Do("127.0.0.1", "", port(), SpeedTest::kPingOnly, [](float) {});
    });
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (main.webSocketTexts("/ws").empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    main.stop();
    ASSERT_EQ(run.wait_for(5s), std::future_status::ready);
    const Result result = run.get();
    EXPECT_EQ(result.ping, -1);
    EXPECT_EQ(result.kbps, -1);
}

TEST_F(SpeedTestRun, AStopInTheBandwidthPhaseKeepsThePingAndStaysInForce) {
    WebSocketScript script;
    // At 64 KiB a second the byte target would take nearly 33 s, so the stop falls well before the
    // bytes could end the phase.
    script.bytesPerSecond = 64 * 1024;
    script.sendMs = 20000;
    main.setWebSocket("/ws", script);
    SpeedTest test;
    auto run = std::async(std::launch::async, [&] {
        return test.Do("127.0.0.1", "", port(), SpeedTest::kSingleBandwidth, progress.callback());
    });
    const auto deadline = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    // The fourth text is the "send" after three pings, so the bandwidth phase has been asked for
    // and the ping is already measured when the stop comes.
    while (main.webSocketTexts("/ws").size() < 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    test.stop();
    ASSERT_EQ(run.wait_for(3s), std::future_status::ready) << "the stop ends the stream at the next read";
    const Result result = run.get();
    EXPECT_GE(result.ping, 0);
    EXPECT_EQ(result.kbps, -1);

    // The same object refuses the next region at once.
    const int before = main.acceptedConnections();
    // The first run has been collected, so the two calls do not overlap. A stop is not cleared by
    // a new Do: measuring again takes a new SpeedTest.
    const Result again = test.Do("127.0.0.1", "", port(), SpeedTest::kSingleBandwidth, progress.callback());
    EXPECT_EQ(again.ping, -2);
    EXPECT_EQ(again.kbps, -2);
    EXPECT_EQ(main.acceptedConnections(), before);
}

}  // namespace
