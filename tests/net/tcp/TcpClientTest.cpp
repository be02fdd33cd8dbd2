#include "net/tcp/TcpClient.h"
#include "TcpTestSupport.h"
#include "testing/ThreadEnd.h"

#include <gtest/gtest.h>


#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tcptest;

namespace {

class RecordingClient : public TcpClient {
public:
    ~RecordingClient() override {
        if (isRunning()) stop();
    }
    using TcpClient::closeOnceSent;

    std::string received() const {
        std::lock_guard<std::mutex> guard(lock);
        return bytes;
    }
    int disconnects() const { return disconnectCount.load(); }
    int lastResult() const { return result.load(); }

    std::function<void(const uint8_t*, int)> onDataHook;

protected:
    void onData(const uint8_t* data, int length) override {
        if (onDataHook) onDataHook(data, length);
        std::lock_guard<std::mutex> guard(lock);
        bytes.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
    void onDisconnect(int value) override {
        result = value;
        ++disconnectCount;
    }

private:
    mutable std::mutex lock;
    std::string bytes;
    std::atomic<int> disconnectCount{0};
    std::atomic<int> result{1};
};

// One loopback connection: `peer` is a plain socket, `local` the accepted end
// for a client under test.
class TcpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        peer = connectLoopback(server.boundPort());
        ASSERT_GE(peer, 0);
        local = server.takeAccepted();
        ASSERT_GE(local, 0);
    }
    void TearDown() override {
        if (peer >= 0) ::close(peer);
        client.reset();
    }
    // The client owns `local` once it has started on it.
    void startClient() {
        ASSERT_TRUE(client->start(local));
    }

    LoopbackServer server;
    int peer = -1;
    int local = -1;
    std::unique_ptr<RecordingClient> client = std::make_unique<RecordingClient>();
};

} // namespace

TEST_F(TcpClientTest, StartRefusesWhatIsNotAFreshStreamSocket) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    for (int bad : {-1, -7, pipeEnds[0]}) {
        EXPECT_FALSE(client->start(bad)) << bad;
        EXPECT_FALSE(client->isRunning());
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    startClient();
    // A second start keeps the first socket: data still arrives on it.
    const int other = connectLoopback(server.boundPort());
    ASSERT_GE(other, 0);
    const int otherLocal = server.takeAccepted();
    EXPECT_FALSE(client->start(otherLocal));
    ASSERT_EQ(::send(peer, "abc", 3, MSG_NOSIGNAL), 3);
    EXPECT_TRUE(waitFor([&] { return client->received() == "abc"; }));
    ::close(other);
    ::close(otherLocal);
}

TEST_F(TcpClientTest, SendQueuesWholeBlocksOrNothing) {
    std::vector<char> block(TcpClient::kSendQueueSize + 1, 'x');
    EXPECT_FALSE(client->send(block.data(), 10)) << "not started";
    startClient();
    EXPECT_FALSE(client->send(block.data(), TcpClient::kSendQueueSize + 1));
    EXPECT_TRUE(client->send(block.data(), TcpClient::kSendQueueSize)) << "exactly the free space";
    std::string got(TcpClient::kSendQueueSize, '\0');
    ASSERT_TRUE(readExactly(peer, &got[0], got.size()));
    EXPECT_EQ(got, std::string(TcpClient::kSendQueueSize, 'x'));
    client->stop();
    EXPECT_FALSE(client->send(block.data(), 1)) << "after stop";
}

// The peer's end, however it comes, is reported once with its code; the
// client stays "running" until its owner stops it.
TEST_F(TcpClientTest, PeerEndIsReportedOnceWithItsCode) {
    struct Case {
        const char* name;
        bool reset;
        int expected;
    } cases[] = {{"close", false, 0}, {"reset", true, -ECONNRESET}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!client) {
            client = std::make_unique<RecordingClient>();
            peer = connectLoopback(server.boundPort());
            local = server.takeAccepted();
        }
        startClient();
        ASSERT_EQ(::send(peer, "hi", 2, MSG_NOSIGNAL), 2);
        ASSERT_TRUE(waitFor([&] { return client->received() == "hi"; }));
        if (c.reset) {
            linger hard{1, 0};
            ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
        }
        ::close(peer);
        peer = -1;
        ASSERT_TRUE(waitFor([&] { return client->disconnects() > 0; }));
        EXPECT_EQ(client->lastResult(), c.expected);
        EXPECT_TRUE(client->isRunning());
        client->stop();
        EXPECT_FALSE(client->isRunning());
        EXPECT_EQ(client->disconnects(), 1);
        client.reset();
    }
}

// An end after the last answer: what was queued reaches the peer whole,
// then the end, which is reported with the code given.
TEST_F(TcpClientTest, CloseOnceSentEndsTheConnectionAfterWhatWasQueued) {
    startClient();
    const std::string block(TcpClient::kSendQueueSize, 'q');
    ASSERT_TRUE(client->send(block.data(), static_cast<int>(block.size())));
    client->closeOnceSent(-42);
    std::string got(block.size(), '\0');
    ASSERT_TRUE(readExactly(peer, &got[0], got.size()));
    EXPECT_EQ(got, block);
    EXPECT_TRUE(peerClosed(peer));
    ASSERT_TRUE(waitFor([&] { return client->disconnects() == 1; }));
    EXPECT_EQ(client->lastResult(), -42);
}

TEST_F(TcpClientTest, StopOnASilentPeerIsPromptAndReportsNothing) {
    startClient();
    const auto begin = std::chrono::steady_clock::now();
    client->stop();
    // The silent peer would keep the reader waiting for good.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 10s);
    EXPECT_EQ(client->disconnects(), 0);
    EXPECT_TRUE(peerClosed(peer));
    // Stopping again, with no socket, changes nothing.
    client->stop();
    EXPECT_FALSE(client->isRunning());
}

TEST_F(TcpClientTest, RestartsOnANewSocketAfterStop) {
    startClient();
    client->stop();
    const int again = connectLoopback(server.boundPort());
    ASSERT_GE(again, 0);
    ASSERT_TRUE(client->start(server.takeAccepted()));
    ASSERT_EQ(::send(again, "new", 3, MSG_NOSIGNAL), 3);
    EXPECT_TRUE(waitFor([&] { return client->received() == "new"; }));
    client->stop();
    ::close(again);
}

TEST_F(TcpClientTest, ExceptionInTheDataHandlerDropsOnlyThatBlock) {
    std::atomic<int> calls{0};
    client->onDataHook = [&](const uint8_t*, int) {
        if (calls++ == 0) throw std::runtime_error("handler failed");
    };
    startClient();
    ASSERT_EQ(::send(peer, "first", 5, MSG_NOSIGNAL), 5);
    ASSERT_TRUE(waitFor([&] { return calls.load() == 1; }));
    ASSERT_EQ(::send(peer, "second", 6, MSG_NOSIGNAL), 6);
    EXPECT_TRUE(waitFor([&] { return client->received() == "second"; }));
    EXPECT_EQ(client->disconnects(), 0);
}

// stop() from the client's own reader thread must neither deadlock nor end
// the process; the owner's later stop finishes the job.
TEST_F(TcpClientTest, StopFromItsOwnThreadDoesNotHang) {
    client->onDataHook = [&](const uint8_t*, int) { client->stop(); };
    startClient();
    ASSERT_EQ(::send(peer, "x", 1, MSG_NOSIGNAL), 1);
    ASSERT_TRUE(waitFor([&] { return !client->isRunning(); }));
    EXPECT_TRUE(peerClosed(peer));
    client->stop();
    EXPECT_EQ(client->disconnects(), 0);
}

namespace {

// A client whose only owner lets go of it from inside its own callback, on
// its reader thread.
class SelfDroppingClient : public TcpClient {
public:
    SelfDroppingClient(std::unique_ptr<SelfDroppingClient>& owner, std::atomic<bool>& threadEnded,
                       bool onDisconnectToo)
        : owner(owner), threadEnded(threadEnded), inDisconnect(onDisconnectToo) {}
    ~SelfDroppingClient() override {
        if (isRunning()) stop();
    }

protected:
    void onData(const uint8_t*, int) override {
        if (!inDisconnect) drop();
    }
    void onDisconnect(int) override {
        if (inDisconnect) drop();
    }

private:
    void drop() {
        // What the call needs after the drop, taken out of the client first.
        std::atomic<bool>& ended = threadEnded;
        owner.reset();
        cocos2d::testing::signalWhenThisThreadEnds(ended);
    }

    std::unique_ptr<SelfDroppingClient>& owner;
    std::atomic<bool>& threadEnded;
    bool inDisconnect;
};

} // namespace

TEST_F(TcpClientTest, AClientDroppedInsideItsOwnCallbackIsNotTouchedAfter) {
    const struct {
        const char* name;
        bool inDisconnect;
    } cases[] = {{"in onData", false}, {"in onDisconnect", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (peer < 0) {
            peer = connectLoopback(server.boundPort());
            local = server.takeAccepted();
        }
        std::atomic<bool> ended{false};
        std::unique_ptr<SelfDroppingClient> dropping;
        dropping = std::make_unique<SelfDroppingClient>(dropping, ended, c.inDisconnect);
        ASSERT_TRUE(dropping->start(local));
        // From here on the client may be gone at any moment.
        ASSERT_EQ(::send(peer, "x", 1, MSG_NOSIGNAL), 1);
        if (c.inDisconnect) {
            ::close(peer);
            peer = -1;
        }
        ASSERT_TRUE(waitFor([&] { return ended.load(); })) << "the reader that let go ended";
        EXPECT_EQ(dropping, nullptr);
        if (peer >= 0) {
            EXPECT_TRUE(peerClosed(peer)) << "nothing left open";
            ::close(peer);
            peer = -1;
        }
    }
}
