#include "net/tcp/TcpServer.h"
#include "TcpTestSupport.h"

#include "core/Global.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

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
// until failing is switched off. The rests between tries are recorded, and
// each lasts what `pauseFor` gives it (by its index), so no case waits for
// real time: an hour stands for a rest that only stop() can end.
class FailingAcceptServer : public LoopbackServer {
public:
    ~FailingAcceptServer() override { stop(); }

    std::vector<int> pauses() const {
        std::lock_guard<std::mutex> guard(pausesLock);
        return asked;
    }

    std::atomic<bool> failing{true};
    // Set before start(): the accept thread calls it.
    std::function<std::chrono::milliseconds(size_t)> pauseFor = [](size_t) { return std::chrono::hours(1); };

protected:
    int acceptConnection(int listeningSocket, sockaddr_in& peer) override {
        if (!failing.load()) return LoopbackServer::acceptConnection(listeningSocket, peer);
        errno = EMFILE;
        return -1;
    }
    std::chrono::milliseconds acceptPause(std::chrono::milliseconds planned) override {
        size_t index = 0;
        {
            std::lock_guard<std::mutex> guard(pausesLock);
            asked.push_back(static_cast<int>(planned.count()));
            index = asked.size() - 1;
        }
        return pauseFor(index);
    }

private:
    mutable std::mutex pausesLock;
    std::vector<int> asked;
};

} // namespace

// A failing accept fails again at once; the accept thread must rest between
// tries instead of spinning, the rest doubling up to a second, and recover
// when accept works again, the next failure resting briefly again.
TEST(TcpServer, AcceptFailuresBackOffAndRecover) {
    FailingAcceptServer server;
    // The first nine rests pass at once; after the ninth, accept works.
    server.pauseFor = [&server](size_t index) {
        if (index == 8) server.failing = false;
        return index < 9 ? 0ms : std::chrono::milliseconds(std::chrono::hours(1));
    };
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(waitFor([&] { return server.pauses().size() >= 9; }));
    EXPECT_EQ(server.pauses(), (std::vector<int>{10, 20, 40, 80, 160, 320, 640, 1000, 1000}));

    const int peer = connectLoopback(server.boundPort());
    const int recovered = server.takeAccepted();
    EXPECT_GE(recovered, 0);
    // Failing again after a success starts from the shortest rest; a second
    // peer wakes an accept that was already waiting.
    server.failing = true;
    const int second = connectLoopback(server.boundPort());
    ASSERT_TRUE(waitFor([&] { return server.pauses().size() >= 10; }));
    EXPECT_EQ(server.pauses().back(), 10);
    ::close(recovered);
    ::close(peer);
    ::close(second);
}

TEST(TcpServer, StopEndsAnAcceptPausePromptly) {
    FailingAcceptServer server;
    ASSERT_TRUE(server.start());
    // The rest lasts an hour: only the stop can end it.
    ASSERT_TRUE(waitFor([&] { return !server.pauses().empty(); }));
    auto stopped = std::async(std::launch::async, [&] { server.stop(); });
    EXPECT_EQ(stopped.wait_for(30s), std::future_status::ready) << "the stop waited for the rest to end";
    EXPECT_FALSE(server.isRunning());
}
