#include "net/tcp/TcpServer.h"
#include "TcpTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <time.h>

using namespace tcptest;

namespace {

int socketPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

double processCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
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
    server.stop(); // the accept thread is blocked in accept
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(server.boundPort(), 0);
    // The accepted connection is the subclass's and still works.
    ASSERT_EQ(::send(peer, "ok", 2, MSG_NOSIGNAL), 2);
    char got[2];
    EXPECT_TRUE(readExactly(accepted, got, 2));

    ASSERT_TRUE(server.start());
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

// Out of descriptors, accept fails at once every time; the accept thread must
// wait between tries instead of burning a core, and recover when it can.
TEST(TcpServer, AcceptFailuresBackOffAndRecover) {
    LoopbackServer server;
    ASSERT_TRUE(server.start());
    const int peer = connectLoopback(server.boundPort());
    ASSERT_GE(peer, 0);
    const int first = server.takeAccepted();
    ASSERT_GE(first, 0);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int second = connectLoopback(server.boundPort());
    ASSERT_GE(second, 0);
    // The lowest free descriptor becomes the limit: every new one fails.
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);

    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    const int none = server.takeAccepted(400ms);
    const double cpu = processCpuSeconds() - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_EQ(none, -1);
    EXPECT_LT(cpu, wall * 0.5) << "accept thread spins on a failing accept";

    const int recovered = server.takeAccepted(3000ms);
    EXPECT_GE(recovered, 0);
    ::close(recovered);
    ::close(second);
    ::close(first);
    ::close(peer);
}
