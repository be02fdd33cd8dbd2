#include "net/tcp/TcpServer.h"
#include "TcpTestSupport.h"

#include "core/Global.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tcptest;

namespace {

int socketPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

} // namespace

TEST(TcpServer, ListensOnTheBoundAddressAndAStartWhileListeningKeepsThePort) {
    LoopbackServer server;
    EXPECT_FALSE(server.isRunning());
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(server.isRunning());
    EXPECT_EQ(server.boundAddress(), "127.0.0.1");
    const int port = server.boundPort();
    ASSERT_GT(port, 0);
    EXPECT_TRUE(server.start());
    EXPECT_EQ(server.boundPort(), port);
    // The phone-controller page reads the address from the process state.
    EXPECT_EQ(Global::getHelperServerIp(), "127.0.0.1");
    EXPECT_EQ(Global::getHelperServerPort(), port);

    const int peer = connectLoopback(port);
    ASSERT_GE(peer, 0);
    const int accepted = server.takeAccepted();
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(socketPort(accepted), port);
    ::close(peer);
    ::close(accepted);
}

TEST(TcpServer, StopIsPromptLeavesAcceptedConnectionsAndAllowsARestart) {
    LoopbackServer server;
    server.stop(); // idle: only a log line
    ASSERT_TRUE(server.start());
    const int peer = connectLoopback(server.boundPort());
    const int accepted = server.takeAccepted();
    ASSERT_GE(accepted, 0);

    const auto begin = std::chrono::steady_clock::now();
    server.stop(); // the accept thread is blocked in accept, which never ends by itself
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.boundPort(), 0);
    // The accepted connection is the subclass's and still works.
    ASSERT_EQ(::send(peer, "ok", 2, MSG_NOSIGNAL), 2);
    char got[2];
    EXPECT_TRUE(readExactly(accepted, got, 2));

    ASSERT_TRUE(server.start());
    EXPECT_EQ(Global::getHelperServerPort(), server.boundPort()) << "a restart records its new port";
    const int again = connectLoopback(server.boundPort());
    EXPECT_GE(again, 0);
    EXPECT_GE(server.takeAccepted(), 0);
    ::close(again);
    ::close(peer);
    ::close(accepted);
}

TEST(TcpServer, BindFailureIsAFalseStart) {
    LoopbackServer server;
    server.setBindAddress("not an address");
    EXPECT_FALSE(server.start());
    EXPECT_FALSE(server.isRunning());
    server.setBindAddress("127.0.0.1");
    EXPECT_TRUE(server.start());
}

TEST(TcpServer, SeveralClientsAreAcceptedEachOnItsOwnSocket) {
    LoopbackServer server;
    ASSERT_TRUE(server.start());
    std::vector<int> peers, accepted;
    for (int i = 0; i < 5; ++i) {
        peers.push_back(connectLoopback(server.boundPort()));
        ASSERT_GE(peers.back(), 0);
        accepted.push_back(server.takeAccepted());
        ASSERT_GE(accepted.back(), 0);
    }
    for (size_t i = 0; i < peers.size(); ++i) {
        const char byte = static_cast<char>('a' + i);
        ASSERT_EQ(::send(peers[i], &byte, 1, MSG_NOSIGNAL), 1);
        char got = 0;
        ASSERT_TRUE(readExactly(accepted[i], &got, 1));
        EXPECT_EQ(got, byte);
    }
    for (int fd : peers) ::close(fd);
    for (int fd : accepted) ::close(fd);
}

namespace {

// Accept fails at once, as it does when the process is out of descriptors,
// until failing is switched off.
class FailingAcceptServer : public LoopbackServer {
public:
    ~FailingAcceptServer() override { stop(); }

    std::atomic<bool> failing{true};
    std::atomic<int> attempts{0};
    // When the last try began: the pause after it runs from about then.
    std::atomic<std::chrono::steady_clock::time_point> lastAttempt{};

protected:
    int acceptConnection(int listeningSocket, sockaddr_in& peer) override {
        lastAttempt = std::chrono::steady_clock::now();
        ++attempts;
        if (!failing.load()) return LoopbackServer::acceptConnection(listeningSocket, peer);
        errno = EMFILE;
        return -1;
    }
};

} // namespace

// A failing accept fails again at once; the accept thread must pause between
// tries instead of spinning, and recover when accept works again.
TEST(TcpServer, AcceptFailuresBackOffAndRecover) {
    FailingAcceptServer server;
    ASSERT_TRUE(server.start());
    // A rate is measured here, so this spans a fixed time on purpose: a busy
    // machine only makes fewer tries in it.
    std::this_thread::sleep_for(300ms);
    // Pauses doubling from 10 ms: a handful of tries, not thousands.
    EXPECT_LE(server.attempts.load(), 10);
    // And it does try again after its pause.
    EXPECT_TRUE(waitUntil([&] { return server.attempts.load() >= 2; }));

    server.failing = false;
    const int peer = connectLoopback(server.boundPort());
    const int recovered = server.takeAccepted();
    EXPECT_GE(recovered, 0);
    ::close(recovered);
    ::close(peer);
}

TEST(TcpServer, StopEndsAnAcceptPausePromptly) {
    FailingAcceptServer server;
    ASSERT_TRUE(server.start());
    // From the eighth try on, the pause is the longest, a second: the stop
    // ends it long before it would have ended by itself.
    ASSERT_TRUE(waitUntil([&] { return server.attempts.load() >= 8; }));
    const auto pauseBegan = server.lastAttempt.load();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now(), pauseBegan + std::chrono::milliseconds(TcpServer::kAcceptBackoffLastMs));
}
