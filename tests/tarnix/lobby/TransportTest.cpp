// The framed transport under the lobby and game-server connections: framing,
// bounds, lanes, deadlines and the close callback, against real sockets on
// 127.0.0.1.

#include "tarnix/transport/Acceptor.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Frame.h"
#include "tarnix/transport/Json.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace Tarnix::transport;
using namespace std::chrono_literals;

namespace {

// Collects what a connection reports, with waits bounded by a deadline.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Frame> frames;
    int closes = 0;
    std::string reason;

    ConnectionHandlers handlers() {
        ConnectionHandlers h;
        h.onFrame = [this](std::uint16_t type, std::string& payload) {
            std::lock_guard<std::mutex> lock(mutex);
            frames.push_back(Frame{type, payload});
            changed.notify_all();
        };
        h.onClosed = [this](const std::string& why) {
            std::lock_guard<std::mutex> lock(mutex);
            ++closes;
            reason = why;
            changed.notify_all();
        };
        return h;
    }
    template <class Pred>
    bool waitFor(Pred pred, std::chrono::milliseconds timeout = 3000ms) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, pred);
    }
};

// A listening acceptor that keeps and starts every accepted connection.
struct Server {
    Acceptor acceptor;
    Recorder recorder;
    std::mutex mutex;
    std::condition_variable accepted;
    std::vector<std::unique_ptr<Connection>> connections;

    explicit Server(std::size_t maxPayload = kDefaultMaxPayload) {
        std::string error;
        EXPECT_TRUE(acceptor.listen("127.0.0.1", 0, &error, maxPayload)) << error;
        acceptor.start([this](std::unique_ptr<Connection> c) {
            c->start(recorder.handlers());
            std::lock_guard<std::mutex> lock(mutex);
            connections.push_back(std::move(c));
            accepted.notify_all();
        });
    }
    // The accept thread uses the members below: it goes first.
    ~Server() { acceptor.stop(); }
    Connection* waitConnection(std::size_t index = 0) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!accepted.wait_for(lock, 3000ms, [&] { return connections.size() > index; })) return nullptr;
        return connections[index].get();
    }
};

// A raw socket to poke the server with bytes no Connection would send.
int rawConnect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

TEST(FrameDecoder, SplitsFramesDeliveredByteByByte) {
    const std::string wire = encodeFrame(7, "hello") + encodeFrame(0xfffe, "") + encodeFrame(1, "x");
    FrameDecoder decoder;
    std::vector<Frame> frames;
    for (char c : wire) ASSERT_TRUE(decoder.feed(&c, 1, frames));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, 7);
    EXPECT_EQ(frames[0].payload, "hello");
    EXPECT_EQ(frames[1].type, 0xfffe);
    EXPECT_EQ(frames[1].payload, "");
    EXPECT_EQ(frames[2].payload, "x");
    EXPECT_EQ(decoder.buffered(), 0u);
}

TEST(FrameDecoder, RecycledBuffersCarryTheNextFramesWithoutNewAllocations) {
    FrameDecoder decoder;
    std::vector<Frame> frames;
    const std::string first = encodeFrame(3, std::string(5000, 'a')) + encodeFrame(3, std::string(6000, 'b'));
    ASSERT_TRUE(decoder.feed(first.data(), first.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    // A handler may keep the payload and leave another buffer in its place.
    std::string kept;
    kept.swap(frames[1].payload);
    std::string handedBack(7000, 'z');
    const char* handedBackBytes = handedBack.data();
    frames[1].payload.swap(handedBack);
    const char* firstBytes = frames[0].payload.data();
    decoder.recycle(frames);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(kept, std::string(6000, 'b'));

    const std::string second = encodeFrame(4, std::string(4000, 'c')) + encodeFrame(5, std::string(4500, 'd'));
    ASSERT_TRUE(decoder.feed(second.data(), second.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].payload, std::string(4000, 'c'));
    EXPECT_EQ(frames[1].payload, std::string(4500, 'd'));
    const std::set<const char*> reused{frames[0].payload.data(), frames[1].payload.data()};
    EXPECT_EQ(reused, (std::set<const char*>{firstBytes, handedBackBytes}));
}

TEST(FrameDecoder, RejectsBadLengthsAndStaysFailed) {
    struct Case {
        std::string bytes;
        const char* why;
    } cases[] = {
        {std::string("\0\0\0\0", 4), "length 0"},
        {std::string("\0\0\0\1", 4), "length 1 has no room for the type"},
        {std::string("\0\0\x01\x03", 4), "payload 257 over a bound of 256"},
        {std::string("\xff\xff\xff\xff", 4), "4 GiB"},
    };
    for (const Case& c : cases) {
        FrameDecoder decoder(256);
        std::vector<Frame> frames;
        EXPECT_FALSE(decoder.feed(c.bytes.data(), c.bytes.size(), frames)) << c.why;
        EXPECT_TRUE(decoder.failed()) << c.why;
        EXPECT_FALSE(decoder.error().empty()) << c.why;
        const std::string good = encodeFrame(1, "ok");
        EXPECT_FALSE(decoder.feed(good.data(), good.size(), frames)) << c.why;
        EXPECT_TRUE(frames.empty()) << c.why;
    }
    // Exactly at the bound is fine.
    FrameDecoder decoder(256);
    std::vector<Frame> frames;
    const std::string full = encodeFrame(2, std::string(256, 'a'));
    EXPECT_TRUE(decoder.feed(full.data(), full.size(), frames));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload.size(), 256u);
}

TEST(TransportJson, ParsesObjectsAndRefusesGarbage) {
    Json::Value v;
    ASSERT_TRUE(parseJson(R"({"a":1,"b":"x"})", v));
    EXPECT_EQ(v["a"].asInt(), 1);
    EXPECT_EQ(writeJson(v), R"({"a":1,"b":"x"})");
    const std::string bad[] = {"", "{", "{\"a\":1} trailing", std::string(200, '[') + std::string(200, ']'),
                               std::string(kMaxJsonPayload + 1, ' ')};
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(parseJson(text, v, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
}

TEST(Connection, FramesTravelBothWaysInOrder) {
    Server server;
    std::string error;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), 2000ms, &error);
    ASSERT_TRUE(client) << error;
    Recorder mine;
    client->start(mine.handlers());
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(client->send(3, std::to_string(i)));
    ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.frames.size() == 100; }));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(server.recorder.frames[i].payload, std::to_string(i));

    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    const std::string big(1024 * 1024, 'z');
    ASSERT_TRUE(peer->send(9, big));
    ASSERT_TRUE(mine.waitFor([&] { return mine.frames.size() == 1; }));
    EXPECT_EQ(mine.frames[0].type, 9);
    EXPECT_EQ(mine.frames[0].payload, big);
}

TEST(Connection, PriorityLaneOvertakesQueuedFrames) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), 2000ms);
    ASSERT_TRUE(client);
    // Queue before the I/O thread runs so that both lanes are full at once.
    for (int i = 0; i < 20; ++i) client->send(1, "media");
    client->send(2, "input", Lane::Priority);
    Recorder mine;
    client->start(mine.handlers());
    ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.frames.size() == 21; }));
    EXPECT_EQ(server.recorder.frames[0].type, 2);
    EXPECT_TRUE(client->flush(1000ms));
}

TEST(Connection, PeerDropGivesOneCloseAndLocalCloseGivesNone) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), 2000ms);
    ASSERT_TRUE(client);
    Recorder mine;
    client->start(mine.handlers());
    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    peer->close();  // local close: the server side hears nothing
    ASSERT_TRUE(mine.waitFor([&] { return mine.closes == 1; }));
    EXPECT_FALSE(client->isOpen());
    EXPECT_FALSE(client->send(1, "late"));
    std::this_thread::sleep_for(50ms);  // give a second, wrong callback the chance to show
    EXPECT_EQ(mine.closes, 1);
    EXPECT_EQ(server.recorder.closes, 0);
}

TEST(Connection, MalformedOrOversizedInputClosesCleanly) {
    const std::string attacks[] = {
        std::string("\0\0\0\0", 4),
        std::string("\0\0\0\1\0", 5),
        std::string("\x7f\xff\xff\xff", 4),
        std::string("\0\0\x10\x02\0\1", 6) /* payload 4096 over a bound of 1024 */,
    };
    for (const auto& bytes : attacks) {
        Server server(1024);
        const int fd = rawConnect(server.acceptor.port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.closes == 1; }));
        EXPECT_TRUE(server.recorder.frames.empty());
        // The server has hung up on us.
        char c;
        EXPECT_EQ(::recv(fd, &c, 1, 0), 0);
        ::close(fd);
    }
}

TEST(Connection, SendRefusesPayloadAboveTheBound) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), 2000ms, nullptr, 16);
    ASSERT_TRUE(client);
    EXPECT_FALSE(client->send(1, std::string(17, 'a')));
    EXPECT_TRUE(client->send(1, std::string(16, 'a')));
}

TEST(Connection, ConnectToClosedPortFailsFast) {
    int port;
    {
        Acceptor probe;
        ASSERT_TRUE(probe.listen());
        port = probe.port();
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_FALSE(Connection::connect("127.0.0.1", port, 2000ms, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1000ms);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Connection::connect("", 1, 100ms, &error));
    EXPECT_FALSE(Connection::connect("127.0.0.1", 70000, 100ms, &error));
}

TEST(Connection, CloseFromInsideCallbackStopsFurtherCallbacks) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), 2000ms);
    ASSERT_TRUE(client);
    std::atomic<int> seen{0};
    std::atomic<int> closes{0};
    Connection* raw = client.get();
    ConnectionHandlers h;
    h.onFrame = [&](std::uint16_t, std::string&) {
        ++seen;
        raw->close();
    };
    h.onClosed = [&](const std::string&) { ++closes; };
    client->start(h);
    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    // All ten go out in one burst; the client must stop after the first.
    for (int i = 0; i < 10; ++i) peer->send(1, "x");
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (seen == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    client.reset();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(closes, 0);
}
