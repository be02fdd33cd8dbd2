// The framed transport under the lobby and game-server connections: framing,
// bounds, lanes, deadlines and the close callback, against real sockets on
// 127.0.0.1.

#include "tarnix/transport/Acceptor.h"
#include "tarnix/transport/Connection.h"
#include "tarnix/transport/Frame.h"
#include "tarnix/transport/Json.h"
#include "tarnix/transport/JsonText.h"
#include "testing/Patience.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace Tarnix::transport;
using namespace std::chrono_literals;

namespace {

using cocos2d::testing::kPatience;

// Collects what a connection reports, with waits bounded by a deadline.
struct Recorder {
    // Guards the fields below: the callbacks write them on the connection's I/O thread while the
    // test thread waits on them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Frame> frames;
    int closes = 0;
    std::string reason;

    // Binds both callbacks to this recorder. One recorder can serve several connections, whose
    // frames then land in one list in order of arrival.
    ConnectionHandlers handlers() {
        ConnectionHandlers h;
        h.onFrame = [this](std::uint16_t type, std::string& payload) {
            std::lock_guard<std::mutex> lock(mutex);
            // The payload is copied, so the recorded frame doesn't depend on what happens to the
            // lent buffer after the callback returns.
            frames.push_back(Frame{type, payload});
            changed.notify_all();
        };
        h.onClosed = [this](const std::string& why) {
            std::lock_guard<std::mutex> lock(mutex);
            // Counted rather than flagged, so that a second close callback would show as 2.
            ++closes;
            reason = why;
            changed.notify_all();
        };
        return h;
    }
    // The predicate runs with the mutex held, so it may read the fields directly but must not lock
    // again. It is tested before the first wait, so a change reported earlier isn't missed. The
    // result is the predicate's last value, false when the time runs out.
    template <class Pred>
    bool waitFor(Pred pred, std::chrono::milliseconds timeout = kPatience) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, timeout, pred);
    }
};

// A listening acceptor that keeps and starts every accepted connection.
struct Server {
    Acceptor acceptor;
    Recorder recorder;
    // Separate from the recorder's own mutex: this one covers just the list of connections.
    std::mutex mutex;
    std::condition_variable accepted;
    // Declared after the recorder and so destroyed before it, because the connections' handlers
    // write into the recorder. Held by pointer, so an address handed out by waitConnection() stays
    // good when the vector grows.
    std::vector<std::unique_ptr<Connection>> connections;

    explicit Server(std::size_t maxPayload = kDefaultMaxPayload) {
        std::string error;
        // Port 0 lets the system pick a free one, which the tests read back with acceptor.port();
        // no fixed port can clash between runs.
        EXPECT_TRUE(acceptor.listen("127.0.0.1", 0, &error, maxPayload)) << error;
        acceptor.start([this](std::unique_ptr<Connection> c) {
            // Started before it is stored, so frames can be recorded while `connections` is still
            // empty. A test that needs the connection itself has to go through waitConnection()
            // even after its frames have come.
            c->start(recorder.handlers());
            std::lock_guard<std::mutex> lock(mutex);
            connections.push_back(std::move(c));
            accepted.notify_all();
        });
    }
    // The accept thread uses the members below: it goes first.
    ~Server() { acceptor.stop(); }
    // Lends the connection accepted at `index`, counting from 0; the server keeps ownership. Gives
    // nullptr when it hasn't come within kPatience, so callers assert on the result before using
    // it.
    Connection* waitConnection(std::size_t index = 0) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!accepted.wait_for(lock, kPatience, [&] { return connections.size() > index; })) return nullptr;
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

// A listening socket on 127.0.0.1 for a peer the test reads by hand, so
// nothing is read until it asks; -1 on failure. `port` is its port.
int rawListen(int& port) {
    // sin_port stays 0 from the initialiser below, so bind() takes a free port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    // The order is fixed: bind, listen, then getsockname, which overwrites `addr` with the port
    // really taken. The first step that fails skips the rest, and `port` is then left as it was. A
    // backlog of 1 does for the single client these tests connect.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

TEST(FrameDecoder, SplitsFramesDeliveredByteByByte) {
    // A frame is a four-byte length, high byte first, a two-byte type and the payload; the length
    // counts type and payload. These three take 11, 6 and 7 bytes, so the loop below feeds 24
    // times and cuts the stream inside lengths, types and payloads alike.
    const std::string wire = encodeFrame(7, "hello") + encodeFrame(0xfffe, "") + encodeFrame(1, "x");
    FrameDecoder decoder;
    std::vector<Frame> frames;
    // Finished frames are added to those already in `frames`, which is why one vector can gather
    // the results of many calls.
    for (char c : wire) ASSERT_TRUE(decoder.feed(&c, 1, frames));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, 7);
    EXPECT_EQ(frames[0].payload, "hello");
    EXPECT_EQ(frames[1].type, 0xfffe);
    EXPECT_EQ(frames[1].payload, "");
    EXPECT_EQ(frames[2].payload, "x");
    // The last byte completed the last frame, so nothing may be left waiting for more input.
    EXPECT_EQ(decoder.buffered(), 0u);
}

TEST(FrameDecoder, RecycledBuffersCarryTheNextFramesWithoutNewAllocations) {
    FrameDecoder decoder;
    std::vector<Frame> frames;
    // Payloads this long live on the heap, so the address from data() tells which buffer a frame
    // uses.
    const std::string first = encodeFrame(3, std::string(5000, 'a')) + encodeFrame(3, std::string(6000, 'b'));
    ASSERT_TRUE(decoder.feed(first.data(), first.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    // A handler may keep the payload and leave another buffer in its place.
    std::string kept;
    // The handler's side of the bargain: the 6000-byte buffer leaves with `kept`, and the swap
    // below puts one of 7000 bytes in its place.
    kept.swap(frames[1].payload);
    std::string handedBack(7000, 'z');
    const char* handedBackBytes = handedBack.data();
    frames[1].payload.swap(handedBack);
    // Noted before recycle(), which empties the vector and takes the buffers back.
    const char* firstBytes = frames[0].payload.data();
    decoder.recycle(frames);
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(kept, std::string(6000, 'b'));

    // Sizes 4000 and 4500 fit into either recycled buffer (5000 and 7000), so neither payload has
    // to grow its string.
    const std::string second = encodeFrame(4, std::string(4000, 'c')) + encodeFrame(5, std::string(4500, 'd'));
    ASSERT_TRUE(decoder.feed(second.data(), second.size(), frames));
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].payload, std::string(4000, 'c'));
    EXPECT_EQ(frames[1].payload, std::string(4500, 'd'));
    // Compared as sets because it doesn't matter which buffer serves which frame. Two different
    // addresses, both known from before, show that neither payload was allocated anew.
    const std::set<const char*> reused{frames[0].payload.data(), frames[1].payload.data()};
    EXPECT_EQ(reused, (std::set<const char*>{firstBytes, handedBackBytes}));
}

TEST(FrameDecoder, RejectsBadLengthsAndStaysFailed) {
    // The strings are built with an explicit size since the bytes contain zeros. The third case
    // reads 0x0103 = 259, less 2 for the type a payload of 257, one more than the decoder below
    // admits.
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
        // Four bytes are enough for the refusal: the length is judged as soon as it is complete,
        // without waiting for a payload.
        EXPECT_FALSE(decoder.feed(c.bytes.data(), c.bytes.size(), frames)) << c.why;
        EXPECT_TRUE(decoder.failed()) << c.why;
        EXPECT_FALSE(decoder.error().empty()) << c.why;
        // A good frame after a bad length is refused too. With a wrong length the place where the
        // next frame begins is unknown, so a failed decoder has to stay failed.
        const std::string good = encodeFrame(1, "ok");
        EXPECT_FALSE(decoder.feed(good.data(), good.size(), frames)) << c.why;
        EXPECT_TRUE(frames.empty()) << c.why;
    }
    // Exactly at the bound is fine.
    FrameDecoder decoder(256);
    std::vector<Frame> frames;
    // 256 bytes of payload travel with a length of 258: the bound is on the payload alone, without
    // the type.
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
    // The 200 nested arrays are balanced and would be valid JSON, so it is their depth that has
    // them refused. The trailing word shows that a complete document followed by more text is no
    // document either.
    const std::string bad[] = {"", "{", "{\"a\":1} trailing", std::string(200, '[') + std::string(200, ']'),
                               std::string(kMaxJsonPayload + 1, ' ')};
    for (const auto& text : bad) {
        std::string error;
        EXPECT_FALSE(parseJson(text, v, &error)) << text.substr(0, 20);
        EXPECT_FALSE(error.empty());
    }
}

// What the input events and commands are written with reads back as the
// same values the document writer gives, whatever the value.
TEST(TransportJson, TextWrittenDirectlyReadsBackAsTheDocumentWritersDoes) {
    const double nan = std::nan("");
    // Each case holds the same data twice, once as a document and once as calls on JsonText; the
    // loop at the end compares what the two texts parse to, not the texts themselves.
    const struct {
        const char* what;
        Json::Value value;                          // what a document would hold
        std::function<void(JsonText&)> write;       // the same, written directly
    } cases[] = {
        {"integers at their bounds", [] {
             Json::Value v(Json::objectValue);
             v["min"] = std::numeric_limits<int>::min();
             v["max"] = std::numeric_limits<int>::max();
             v["u"] = 4294967295u;
             // 1125899906842624, far beyond 32 bits, so a writer that narrowed it to int would be
             // caught.
             v["t"] = Json::Int64(1) << 50;
             return v;
         }(),
         [](JsonText& j) {
             j.object().field("min", std::numeric_limits<int>::min()).field("max", std::numeric_limits<int>::max());
             j.field("u", 4294967295u).field("t", std::int64_t(1) << 50).end();
         }},
        {"reals: whole, tiny, a float's own digits, not finite", [&] {
             Json::Value v(Json::objectValue);
             v["whole"] = 1.0;
             v["tiny"] = 1e-300;
             // Widened to double, 1.0f / 3.0f is about 0.33333334327, not 0.33333333333. The
             // direct writer gets the float itself and has to arrive at the same value.
             v["third"] = static_cast<double>(1.0f / 3.0f);
             // JSON has no notation for a number that isn't finite; null is what the direct writer
             // is expected to put for it.
             v["nan"] = Json::Value();
             return v;
         }(),
         [&](JsonText& j) {
             j.object().field("whole", 1.0).field("tiny", 1e-300).field("third", 1.0f / 3.0f).field("nan", nan).end();
         }},
        {"texts with quotes, controls and UTF-8", [] {
             Json::Value v(Json::objectValue);
             // The doubled backslash makes this a literal backslash followed by u00e9, six
             // characters. If the writer didn't escape the backslash, the parser would turn them
             // into a single é.
             v["text"] = std::string("h\\u00e9 \"q\" \\\\ \n\t\x01 héllo 键");
             v["empty"] = "";
             v["yes"] = true;
             return v;
         }(),
         [](JsonText& j) {
             j.object().field("text", std::string_view("h\\u00e9 \"q\" \\\\ \n\t\x01 héllo 键"));
             j.field("empty", "").field("yes", true).end();
         }},
        {"nested lists of objects", [] {
             Json::Value v(Json::objectValue);
             Json::Value point(Json::objectValue);
             point["x"] = 960;
             point["nx"] = 0.5;
             v["points"].append(point);
             v["points"].append(point);
             v["ids"].append(1);
             v["ids"].append("two");
             // Set explicitly, because a member that is merely touched would be null, which isn't
             // equal to an empty array.
             v["none"] = Json::Value(Json::arrayValue);
             return v;
         }(),
         [](JsonText& j) {
             // end() closes whatever was opened last. In the loop it closes a point; after it, the
             // first end() closes "points", the next two close "ids" and "none", and the last one
             // the outer object.
             j.object().array("points");
             for (int i = 0; i < 2; ++i) j.object().field("x", 960).field("nx", 0.5).end();
             j.end().array("ids").value(1).value("two").end().array("none").end().end();
         }},
    };
    for (const auto& c : cases) {
        std::string text;
        JsonText json(text);
        c.write(json);
        Json::Value read, expected;
        ASSERT_TRUE(parseJson(text, read)) << c.what << ": " << text;
        // The expected value makes the trip through text as well. jsoncpp compares the kind of a
        // number along with its value, so an integer 1 and a real 1.0 would differ if one side
        // skipped the parser.
        ASSERT_TRUE(parseJson(writeJson(c.value), expected)) << c.what;
        EXPECT_EQ(read, expected) << c.what << ": " << text << " against " << writeJson(c.value);
    }
}

TEST(Connection, FramesTravelBothWaysInOrder) {
    Server server;
    std::string error;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience, &error);
    ASSERT_TRUE(client) << error;
    Recorder mine;
    client->start(mine.handlers());
    // The payload is the frame's own number, so a lost, doubled or swapped frame shows up in the
    // comparison below.
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(client->send(3, std::to_string(i)));
    ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.frames.size() == 100; }));
    // Read without the lock: the hundred frames sent have arrived, and the client sends nothing
    // more.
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
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience);
    ASSERT_TRUE(client);
    // Queue before the I/O thread runs so that both lanes are full at once.
    for (int i = 0; i < 20; ++i) client->send(1, "media");
    // Sent last, expected first: 20 frames already wait in the other lane when this one joins the
    // priority lane.
    client->send(2, "input", Lane::Priority);
    Recorder mine;
    // Frames may be sent before start(); they wait in their lanes until the connection runs.
    client->start(mine.handlers());
    ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.frames.size() == 21; }));
    EXPECT_EQ(server.recorder.frames[0].type, 2);
    EXPECT_TRUE(client->flush(kPatience));
}

// A frame leaves with the send, not when the I/O thread next looks: here
// that thread is held inside a callback while the frame crosses.
TEST(Connection, AFrameLeavesWhileTheIoThreadIsBusy) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience);
    ASSERT_TRUE(client);
    std::mutex hold;
    // Taken before the connection starts, so the callback is sure to block. Declared after
    // `client`, it is also released before the client is destroyed when an ASSERT leaves the test
    // early.
    std::unique_lock<std::mutex> holding(hold);
    std::atomic<bool> inCallback{false};
    ConnectionHandlers h;
    h.onFrame = [&](std::uint16_t, std::string&) {
        // Set before blocking, to tell the test that the I/O thread is inside the callback from
        // here on.
        inCallback = true;
        std::lock_guard<std::mutex> wait(hold);
    };
    client->start(h);
    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    ASSERT_TRUE(peer->send(1, "hold on"));
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (!inCallback && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_TRUE(inCallback);
    // The I/O thread can't write this one, so it arrives below only if send() writes on the
    // calling thread.
    ASSERT_TRUE(client->send(2, "key", Lane::Priority));
    EXPECT_TRUE(server.recorder.waitFor([&] { return server.recorder.frames.size() == 1; }))
        << "the frame waited for the busy I/O thread";
    // Until this point the callback can't return and the I/O thread can't go on.
    holding.unlock();
    EXPECT_TRUE(client->flush(kPatience));
}

// Only the newest value of a kind waits: a frame with a coalescing key that
// still waits is written anew in its place, with the tag it was sent with,
// as long as no frame without a key stands after it.
TEST(Connection, AWaitingFrameOfAKindTakesTheNewestValueInItsPlace) {
    // A peer that reads nothing until told: a large frame fills the
    // sockets, and what comes after it waits.
    int port = 0;
    const int listener = rawListen(port);
    ASSERT_GE(listener, 0);
    // Meant to be more than the socket buffers take, so part of it stays behind while the peer
    // doesn't read. It is also the client's bound, as send() refuses a payload above that.
    constexpr std::size_t kBig = 32u * 1024u * 1024u;
    auto client = Connection::connect("127.0.0.1", port, kPatience, nullptr, kBig);
    ASSERT_TRUE(client);
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    client->start(ConnectionHandlers{});
    ASSERT_TRUE(client->send(1, std::string(kBig, 'm')));
    // Blocks until the large frame has begun to cross, and MSG_PEEK leaves the byte in place for
    // the decoder. From then on the frame is half written and has to be finished first, so what is
    // sent next must wait, priority or not.
    char first = 0;
    ASSERT_EQ(::recv(peer, &first, 1, MSG_PEEK), 1) << "the large frame is on its way";

    struct Newest : Connection::Rewrite {
        std::vector<std::uint64_t> tags;
        std::string value;
        // Called with the tag the waiting frame was sent with, so the caller can tell which
        // sending it replaces. The new text is appended to `out`, which doesn't hold the old one:
        // the frame must read "pos 2, longer", not "pos 1pos 2, longer".
        void payload(std::uint64_t tag, std::string& out) override {
            tags.push_back(tag);
            out += value;
        }
    } newest;
    // 7 is the coalescing key, which names the kind, and 41 the tag handed back to the rewrite.
    ASSERT_TRUE(client->send(2, "pos 1", Lane::Priority, 7, 41));
    ASSERT_TRUE(client->send(2, "cursor 1", Lane::Priority, 8, 42));
    // Longer than the text it replaces, 13 bytes for 5, so the frame's length has to be written
    // anew along with its payload.
    newest.value = "pos 2, longer";
    EXPECT_TRUE(client->replaceQueued(7, newest)) << "only frames with keys stand after it";
    newest.value = "cursor 2";
    EXPECT_TRUE(client->replaceQueued(8, newest));
    EXPECT_EQ(newest.tags, (std::vector<std::uint64_t>{41, 42}));
    // Without a key, this frame is a barrier. Had "pos 3" gone into the first place, the peer
    // would see a position from after the key before the key itself.
    ASSERT_TRUE(client->send(2, "key", Lane::Priority));
    newest.value = "pos 3";
    EXPECT_FALSE(client->replaceQueued(7, newest)) << "the key must not be overtaken";
    EXPECT_FALSE(client->replaceQueued(9, newest)) << "no frame of that kind waits";
    // What a sender does after a refusal: the new value joins the end as a frame of its own. Now
    // "pos 2, longer", "cursor 2", "key" and "pos 3" wait in that order.
    ASSERT_TRUE(client->send(2, "pos 3", Lane::Priority, 7, 43));

    // The peer reads it all: the large frame first (it was half written),
    // then the waiting frames with their newest values, in their order.
    FrameDecoder decoder(kBig);
    std::vector<Frame> frames;
    std::vector<char> buffer(1 << 20);
    // The large frame and the four behind it. An end or error of the stream gives n <= 0 and fails
    // the test instead of looping forever.
    while (frames.size() < 5) {
        const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
        ASSERT_GT(n, 0);
        ASSERT_TRUE(decoder.feed(buffer.data(), static_cast<std::size_t>(n), frames));
    }
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[0].payload.size(), kBig);
    const std::vector<std::string> order = {"pos 2, longer", "cursor 2", "key", "pos 3"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(frames[i + 1].type, 2);
        EXPECT_EQ(frames[i + 1].payload, order[i]);
    }
    EXPECT_TRUE(client->flush(kPatience));
    client->close();
    ::close(peer);
    ::close(listener);
}

// Frames a thread sends back to back under a hold wait for the hold's end
// (the outermost one) and then leave together, in their order; a send from
// another thread meanwhile takes them along ahead of its own.
TEST(Connection, FramesSentUnderAHoldLeaveTogetherWhenItEnds) {
    int port = 0;
    const int listener = rawListen(port);
    ASSERT_GE(listener, 0);
    auto client = Connection::connect("127.0.0.1", port, kPatience);
    ASSERT_TRUE(client);
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    client->start(ConnectionHandlers{});
    FrameDecoder decoder(kDefaultMaxPayload);
    std::vector<Frame> frames;
    std::vector<char> buffer(1 << 16);
    // What the peer has now; on 127.0.0.1 a written frame is there when the
    // write returns, and nobody writes behind the test's back.
    const auto readNow = [&] {
        for (;;) {
            // MSG_DONTWAIT makes recv return -1 when nothing has arrived, which ends the loop; a
            // blocking read would hang where the test expects silence.
            const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n <= 0) return;
            // On failure this leaves the lambda, not the test, and it compiles there because the
            // lambda returns nothing.
            ASSERT_TRUE(decoder.feed(buffer.data(), static_cast<std::size_t>(n), frames));
        }
    };
    const auto payloads = [&] {
        std::vector<std::string> out;
        for (const Frame& f : frames) out.push_back(f.payload);
        return out;
    };
    // Once a first frame is through, the I/O thread runs and senders write.
    ASSERT_TRUE(client->send(1, "hello"));
    while (frames.empty()) {
        const ssize_t n = ::recv(peer, buffer.data(), buffer.size(), 0);
        ASSERT_GT(n, 0);
        ASSERT_TRUE(decoder.feed(buffer.data(), static_cast<std::size_t>(n), frames));
    }
    frames.clear();

    {
        // The hold names no connection: it covers what this thread sends while the object lives.
        WriteHold outer;
        {
            // Ends before the outer one and must release nothing, or "motion" would leave here.
            WriteHold inner;
            ASSERT_TRUE(client->send(2, "motion", Lane::Priority, 7, 1));
        }
        ASSERT_TRUE(client->send(2, "position", Lane::Priority, 8, 2));
        readNow();
        EXPECT_TRUE(frames.empty()) << "a frame left before the outermost hold ended";
    }
    readNow();
    EXPECT_EQ(payloads(), (std::vector<std::string>{"motion", "position"}));

    frames.clear();
    {
        WriteHold hold;
        ASSERT_TRUE(client->send(2, "held", Lane::Priority));
        // This thread has no hold of its own, so its send writes at once. What waits in front goes
        // along; otherwise its frame would overtake "held".
        std::thread other([&] { client->send(1, "another thread's"); });
        // After the join the other thread's send has returned, so its bytes are there for
        // readNow(). The hold is still in force then, so the frames can't have left through its
        // end.
        other.join();
        readNow();
        EXPECT_EQ(payloads(), (std::vector<std::string>{"held", "another thread's"}));
    }
    EXPECT_TRUE(client->flush(kPatience));
    client->close();
    {
        // A hold puts off the writing, not the answer: send() still reports the closed connection
        // at once.
        WriteHold hold;
        EXPECT_FALSE(client->send(2, "after the close", Lane::Priority)) << "a closed connection takes nothing";
    }
    ::close(peer);
    ::close(listener);
}

TEST(Connection, PeerDropGivesOneCloseAndLocalCloseGivesNone) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience);
    ASSERT_TRUE(client);
    Recorder mine;
    client->start(mine.handlers());
    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    peer->close();  // local close: the server side hears nothing
    // The side that didn't close hears of it exactly once, and by then it counts as closed:
    // isOpen() is false and send() refuses.
    ASSERT_TRUE(mine.waitFor([&] { return mine.closes == 1; }));
    EXPECT_FALSE(client->isOpen());
    EXPECT_FALSE(client->send(1, "late"));
    std::this_thread::sleep_for(50ms);  // give a second, wrong callback the chance to show
    EXPECT_EQ(mine.closes, 1);
    EXPECT_EQ(server.recorder.closes, 0);
}

TEST(Connection, MalformedOrOversizedInputClosesCleanly) {
    // In turn: a length of 0; a length of 1 with its single byte, too short for a type; a length
    // of 2147483647; and 0x1002 = 4098, which is 2 for the type and 4096 of payload.
    const std::string attacks[] = {
        std::string("\0\0\0\0", 4),
        std::string("\0\0\0\1\0", 5),
        std::string("\x7f\xff\xff\xff", 4),
        std::string("\0\0\x10\x02\0\1", 6) /* payload 4096 over a bound of 1024 */,
    };
    for (const auto& bytes : attacks) {
        // A fresh server for each input, so that its recorder counts from zero.
        Server server(1024);
        const int fd = rawConnect(server.acceptor.port());
        ASSERT_GE(fd, 0);
        // MSG_NOSIGNAL turns a write to a closed socket into an error return, where SIGPIPE would
        // end the whole test program.
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
        // Closing over bad input is reported through onClosed, unlike a close() made by the owner.
        ASSERT_TRUE(server.recorder.waitFor([&] { return server.recorder.closes == 1; }));
        EXPECT_TRUE(server.recorder.frames.empty());
        // The server has hung up on us.
        char c;
        // 0 is the orderly end of the stream; a reset would give -1.
        EXPECT_EQ(::recv(fd, &c, 1, 0), 0);
        ::close(fd);
    }
}

TEST(Connection, SendRefusesPayloadAboveTheBound) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience, nullptr, 16);
    ASSERT_TRUE(client);
    // The bound holds for sending as well: 17 bytes are refused and 16 pass. The refusal leaves
    // the connection usable.
    EXPECT_FALSE(client->send(1, std::string(17, 'a')));
    EXPECT_TRUE(client->send(1, std::string(16, 'a')));
}

TEST(Connection, ConnectToClosedPortFailsFast) {
    int port;
    {
        // Listens just long enough to learn a free port; after this block nobody listens there, so
        // connecting to it is refused.
        Acceptor probe;
        ASSERT_TRUE(probe.listen());
        port = probe.port();
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    // At the refusal, long before the budget.
    EXPECT_FALSE(Connection::connect("127.0.0.1", port, kPatience, &error));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Connection::connect("", 1, 100ms, &error));
    // 70000 is above 65535 and must be refused, not cut to 16 bits, which would give port 4464.
    EXPECT_FALSE(Connection::connect("127.0.0.1", 70000, 100ms, &error));
}

TEST(Connection, CloseFromInsideCallbackStopsFurtherCallbacks) {
    Server server;
    auto client = Connection::connect("127.0.0.1", server.acceptor.port(), kPatience);
    ASSERT_TRUE(client);
    std::atomic<int> seen{0};
    std::atomic<int> closes{0};
    Connection* raw = client.get();
    ConnectionHandlers h;
    h.onFrame = [&](std::uint16_t, std::string&) {
        ++seen;
        // Runs on the thread that delivers the callbacks, so close() can't wait here for that
        // thread to finish.
        raw->close();
    };
    h.onClosed = [&](const std::string&) { ++closes; };
    client->start(h);
    Connection* peer = server.waitConnection();
    ASSERT_TRUE(peer);
    // All ten go out in one burst; the client must stop after the first.
    for (int i = 0; i < 10; ++i) peer->send(1, "x");
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (seen == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    // The counters are read after the connection is gone, so a callback that came late would still
    // have been counted.
    client.reset();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(closes, 0);
}
