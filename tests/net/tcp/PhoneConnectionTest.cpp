#include "net/tcp/PhoneConnection.h"
#include "net/tcp/PhoneMessage.h"
#include "TcpTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tcptest;

namespace {

// Collects the texts of one phone connection.
class FrameClient : public PhoneConnection {
public:
    ~FrameClient() override {
        if (isRunning()) stop();
    }
    std::vector<std::string> texts() const {
        std::lock_guard<std::mutex> guard(lock);
        return received;
    }
    size_t textCount() const {
        std::lock_guard<std::mutex> guard(lock);
        return received.size();
    }
    int disconnects() const { return disconnectCount.load(); }
    int lastResult() const { return result.load(); }

    std::function<void(const std::string&)> onTextHook;

protected:
    void onText(const std::string& text) override {
        if (onTextHook) onTextHook(text);
        std::lock_guard<std::mutex> guard(lock);
        received.push_back(text);
    }
    void onDisconnect(int value) override {
        result = value;
        ++disconnectCount;
    }

private:
    mutable std::mutex lock;
    std::vector<std::string> received;
    std::atomic<int> disconnectCount{0};
    std::atomic<int> result{1};
};

std::string frameOf(const std::string& text) {
    std::string frame;
    EXPECT_TRUE(PhoneFrame::encode(text, frame));
    return frame;
}

void sendAll(int fd, const std::string& bytes) {
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

// Queues a text, waiting while the send queue is full.
bool sendWhenRoom(PhoneConnection& connection, const std::string& text) {
    return waitFor([&] { return connection.sendText(text); }, 10000ms);
}

std::vector<std::string> makeTexts(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> size(1, PhoneFrame::kMaxSendText);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = std::to_string(seed) + ":" + std::to_string(i) + ":";
        text.resize(static_cast<size_t>(std::max<int>(static_cast<int>(text.size()), size(random))),
                    static_cast<char>('a' + i % 26));
        texts.push_back(text);
    }
    return texts;
}

class PhoneConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    // A raw phone-side socket and the client's connection on its other end.
    std::unique_ptr<FrameClient> connectRaw(int& phone, int kernelBuffers = 0) {
        phone = connectLoopback(server.boundPort(), kernelBuffers);
        EXPECT_GE(phone, 0);
        const int desk = server.takeAccepted();
        if (kernelBuffers > 0) setSendBuffer(desk, kernelBuffers);
        auto client = std::make_unique<FrameClient>();
        EXPECT_TRUE(client->start(desk));
        return client;
    }

    LoopbackServer server;
};

} // namespace

// Several connections at once, both ends PhoneConnections with tiny kernel
// send buffers, so the writers block mid-chunk and the queues fill and wrap:
// every frame arrives whole and in order, in both directions.
TEST_F(PhoneConnectionTest, SeveralConnectionsExchangeFramesBothWaysUnderBackpressure) {
    constexpr int kConnections = 3;
    constexpr int kFrames = 40;
    struct Pair {
        std::unique_ptr<FrameClient> phone, desk;
        std::vector<std::string> toDesk, toPhone;
    };
    std::vector<Pair> pairs(kConnections);
    for (int i = 0; i < kConnections; ++i) {
        const int phoneSocket = connectLoopback(server.boundPort());
        ASSERT_GE(phoneSocket, 0);
        const int deskSocket = server.takeAccepted();
        ASSERT_GE(deskSocket, 0);
        setSendBuffer(phoneSocket, 2048);
        setSendBuffer(deskSocket, 2048);
        pairs[i].phone = std::make_unique<FrameClient>();
        pairs[i].desk = std::make_unique<FrameClient>();
        ASSERT_TRUE(pairs[i].phone->start(phoneSocket));
        ASSERT_TRUE(pairs[i].desk->start(deskSocket));
        pairs[i].toDesk = makeTexts(kFrames, 100u + static_cast<unsigned>(i));
        pairs[i].toPhone = makeTexts(kFrames, 200u + static_cast<unsigned>(i));
    }
    std::vector<std::thread> senders;
    std::atomic<int> refused{0};
    for (auto& pair : pairs) {
        senders.emplace_back([&] {
            for (const auto& text : pair.toDesk) refused += !sendWhenRoom(*pair.phone, text);
        });
        senders.emplace_back([&] {
            for (const auto& text : pair.toPhone) refused += !sendWhenRoom(*pair.desk, text);
        });
    }
    for (auto& sender : senders) sender.join();
    EXPECT_EQ(refused.load(), 0);
    for (auto& pair : pairs) {
        ASSERT_TRUE(waitFor([&] { return pair.desk->textCount() == kFrames && pair.phone->textCount() == kFrames; },
                              10000ms));
        EXPECT_EQ(pair.desk->texts(), pair.toDesk);
        EXPECT_EQ(pair.phone->texts(), pair.toPhone);
        EXPECT_EQ(pair.desk->disconnects() + pair.phone->disconnects(), 0);
    }
}

// A frame that does not fit the send queue is refused whole: a peer that has
// stopped reading gets, once it reads again, exactly the frames that were
// accepted, none of them cut.
TEST_F(PhoneConnectionTest, FramesThatDoNotFitAreRefusedWholeNeverCut) {
    int phone = -1;
    auto desk = connectRaw(phone, 4096);
    EXPECT_FALSE(desk->sendText(""));
    EXPECT_FALSE(desk->sendText(std::string(PhoneFrame::kMaxSendText + 1, 'x')));

    std::vector<std::string> accepted;
    int refusals = 0;
    for (int i = 0; i < 20000 && refusals < 20; ++i) {
        const std::string text = std::to_string(i) + std::string(static_cast<size_t>(700 + i % 500), 'q');
        if (desk->sendText(text)) {
            accepted.push_back(text);
        } else {
            ++refusals;
        }
    }
    ASSERT_GE(refusals, 20) << "the send queue never filled";
    // Reading again drains the queue: the peer gets every accepted frame
    // whole and in order, and nothing of the refused ones.
    timeval timeout{5, 0};
    ::setsockopt(phone, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    PhoneFrameReader reader;
    std::vector<std::string> received;
    uint8_t block[4096];
    while (received.size() < accepted.size()) {
        const ssize_t n = ::recv(phone, block, sizeof(block), 0);
        ASSERT_GT(n, 0) << "after " << received.size() << " of " << accepted.size() << " frames";
        ASSERT_EQ(reader.feed(block, static_cast<int>(n), [&](const std::string& t) { received.push_back(t); }),
                  PhoneFrameReader::Status::Ok);
    }
    EXPECT_EQ(received, accepted);
    desk->stop();
    EXPECT_TRUE(peerClosed(phone)) << "no bytes beyond the accepted frames";
    ::close(phone);
}

// An oversized length closes the connection, once, with kBadFrame; the
// frames before the bad header are still handled. A length of 0 is an empty
// frame and closes nothing.
TEST_F(PhoneConnectionTest, OversizedFrameLengthsCloseTheConnectionEmptyFramesDoNot) {
    int phone = -1;
    auto desk = connectRaw(phone);
    sendAll(phone, frameOf("before") + std::string(2, '\0') + frameOf("after"));
    ASSERT_TRUE(waitFor([&] { return desk->textCount() == 3; }));
    EXPECT_EQ(desk->texts(), (std::vector<std::string>{"before", "", "after"}));

    const int tooLong = PhoneFrame::kReceiveCapacity + 1;
    const std::string bad{static_cast<char>(tooLong >> 8), static_cast<char>(tooLong & 0xff)};
    sendAll(phone, frameOf("last") + bad + std::string(64, 'z'));
    EXPECT_TRUE(peerClosed(phone));
    ASSERT_TRUE(waitFor([&] { return desk->disconnects() == 1; }));
    EXPECT_EQ(desk->lastResult(), PhoneConnection::kBadFrame);
    EXPECT_EQ(desk->texts().back(), "last");
    desk->stop();
    EXPECT_EQ(desk->disconnects(), 1);
    ::close(phone);
}

// The largest frame that the receive buffer holds still gets through.
TEST_F(PhoneConnectionTest, AFrameOfExactlyTheReceiveBufferIsAccepted) {
    int phone = -1;
    auto desk = connectRaw(phone);
    const std::string text(PhoneFrame::kReceiveCapacity, 'k');
    std::string frame{static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xff)};
    sendAll(phone, frame + text);
    ASSERT_TRUE(waitFor([&] { return desk->textCount() == 1; }));
    EXPECT_EQ(desk->texts()[0], text);
    ::close(phone);
}

// Texts are read as messages on the reader thread, as the phone controller
// does: malformed ones are dropped there and the connection carries on.
TEST_F(PhoneConnectionTest, MalformedMessagesAreDroppedAndTheConnectionGoesOn) {
    int phone = -1;
    auto desk = connectRaw(phone);
    std::vector<PhoneMessageType> handled;
    std::mutex lock;
    desk->onTextHook = [&](const std::string& text) {
        if (text == "{\"Type\":\"Joystick\",\"boom\":1}") throw std::runtime_error("handler failed");
        PhoneMessage message;
        if (!PhoneMessages::parse(text, message)) return;
        std::lock_guard<std::mutex> guard(lock);
        handled.push_back(message.type);
    };
    const char* texts[] = {
        "{not json",
        "[1,2]",
        "{\"Type\":5}",
        "{\"Type\":\"Nope\"}",
        "{\"type\":\"Joystick\"}",
        "{\"Type\":\"Joystick\",\"boom\":1}",
        "{\"Type\":\"RequestJoystickStatus\"}\n",
    };
    std::string stream;
    for (const char* text : texts) stream += frameOf(text);
    sendAll(phone, stream);
    ASSERT_TRUE(waitFor([&] { return desk->textCount() == 6; }));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(handled, std::vector<PhoneMessageType>{PhoneMessageType::RequestJoystickStatus});
    }
    EXPECT_EQ(desk->disconnects(), 0);
    EXPECT_TRUE(desk->sendText("{\"Type\":\"ResponseJoystickStatus\"}\n"));
    uint8_t head[2];
    ASSERT_TRUE(readExactly(phone, head, 2));
    EXPECT_EQ(head[0] * 256 + head[1], 34);
    ::close(phone);
}
