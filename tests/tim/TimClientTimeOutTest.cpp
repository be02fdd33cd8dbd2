// The messaging client's own time-outs: every request, a silent connection
// and a connect are ended on the owner's clock (tick), in the loss path,
// against a server that resets, goes silent or refuses at each step of a
// sign-in. The clock here is the test's: it moves only when the test says.
#include "ImTestServer.h"
#include "Inbox.h"
#include "testing/Patience.h"
#include "tim/TimClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Fault = ImTestServer::Fault;

using Events = tim_test::Inbox;
using tim_test::record;

class ClientTimeOuts : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(server_.port(), 0);
        client_.setConnectionLostCallback([this] { events_.add("lost"); });
    }
    void connect() {
        client_.connect("127.0.0.1", server_.port(), {ImTestServer::caFile()},
                        [this](int code) { events_.add("connect:" + std::to_string(code)); });
    }
    void signIn() {
        ASSERT_EQ(client_.init("127.0.0.1", server_.port(), {ImTestServer::caFile()}), 0);
        client_.login("1001", "sig", record(events_, "login"));
        ASSERT_TRUE(events_.waitFor(1));
        ASSERT_EQ(events_.items()[0], "login:0");
    }
    // Ticks at `seconds` of the test's clock.
    void at(double seconds) { client_.tick(seconds); }

    ImTestServer server_;
    tim::Client client_;
    Events events_;
};

const std::string kLost = std::to_string(tim::kErrConnectionLost);
const std::string kNotConnected = std::to_string(tim::kErrNotConnected);

TEST_F(ClientTimeOuts, ARequestWithoutItsAnswerEndsTheConnectionInTheLossPath) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    server_.holdAnswers("send");
    client_.sendText("1002", "waits", record(events_, "send"));
    at(100);
    at(114.5);
    EXPECT_EQ(events_.items().size(), 1u) << "not before its time-out";
    at(115);
    ASSERT_TRUE(events_.waitFor(3));
    EXPECT_EQ(events_.items(), (std::vector<std::string>{"login:0", "send:" + kLost, "lost"}));
    server_.releaseAnswers("send");
}

TEST_F(ClientTimeOuts, AConnectionThatCarriesNothingIsFoundOutByAPing) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    // Heard: nothing is asked while the server talks.
    at(0);
    at(29);
    client_.getConversations(1, [this](int code, const std::string&, const std::vector<tim::Conversation>&) {
        events_.add("conversations:" + std::to_string(code));
    });
    ASSERT_TRUE(events_.waitFor(2));
    at(40);
    at(59);
    EXPECT_EQ(events_.items().size(), 2u);
    // From now on the server hears and says nothing, the connection kept.
    ASSERT_TRUE(server_.silence("1001"));
    at(70); // quiet since 40: the ping goes out
    at(84);
    EXPECT_EQ(events_.items().size(), 2u) << "the ping has its own time-out";
    at(85);
    ASSERT_TRUE(events_.waitFor(3));
    EXPECT_EQ(events_.items().back(), "lost");
}

TEST_F(ClientTimeOuts, AnAnsweredPingKeepsTheConnection) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    at(0);
    at(30); // the ping goes out
    // Answered in the order asked: once this answer is in, the ping's is.
    client_.sendText("1002", "after the ping", record(events_, "send"));
    ASSERT_TRUE(events_.waitFor(2));
    at(44);
    at(60);
    at(89);
    client_.sendText("1002", "still there", record(events_, "send"));
    ASSERT_TRUE(events_.waitFor(3));
    EXPECT_EQ(events_.items(), (std::vector<std::string>{"login:0", "send:0", "send:0"}));
}

// A server that stops reading while the client writes: the connection's
// buffers fill, and a caller's request still returns at once (the caller is
// the UI thread, whose tick is what cuts such a connection); the requests'
// time-out ends them all as lost.
TEST_F(ClientTimeOuts, ARequestIntoAConnectionThatTakesNothingHoldsNoCallerAndEndsByItsTimeOut) {
    ASSERT_NO_FATAL_FAILURE(signIn());
    ASSERT_TRUE(server_.stopReading("1001"));
    constexpr int kSends = 96;
    // Far more than the kernel holds for both ends of a loopback connection.
    const std::string big(512 << 10, 'x');
    auto sending = std::async(std::launch::async, [&] {
        for (int i = 0; i < kSends; ++i) client_.sendText("1002", big, record(events_, "send"));
    });
    if (sending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        client_.uninit(); // lets the caller go, so the case ends
        FAIL() << "the caller waited for room in the connection";
    }
    at(200);
    at(214.5);
    EXPECT_EQ(events_.items().size(), 1u) << "not before the time-out";
    at(215);
    ASSERT_TRUE(events_.waitFor(2 + kSends));
    std::vector<std::string> expected{"login:0"};
    expected.insert(expected.end(), kSends, "send:" + kLost);
    expected.push_back("lost");
    EXPECT_EQ(events_.items(), expected);
}

// A connect that the server takes but never answers: the client's clock
// ends it, and so does uninit, at once in both cases.
TEST_F(ClientTimeOuts, AConnectNeverAnsweredEndsByTheClockOrAtOnceByUninit) {
    server_.setFault(Fault::SilentAtHandshake);
    connect();
    ASSERT_TRUE(cocos2d::testing::waitFor([this] { return server_.acceptedCount() >= 1; }));
    at(0);
    at(14.5);
    EXPECT_TRUE(events_.items().empty());
    at(15);
    ASSERT_TRUE(events_.waitFor(1));
    EXPECT_EQ(events_.items(), (std::vector<std::string>{"connect:" + kNotConnected}));

    connect();
    ASSERT_TRUE(cocos2d::testing::waitFor([this] { return server_.acceptedCount() >= 2; }));
    client_.uninit();
    EXPECT_EQ(events_.items().size(), 1u) << "a connect its owner ended is not answered";
    EXPECT_FALSE(client_.isInitialised());
}

// Each step of a sign-in failed by the server: how the sign-in ends, and
// whether the connection is told as lost (it is once it was open).
TEST_F(ClientTimeOuts, EveryStepOfASignInFailedByTheServerEndsByAnswerOrClock) {
    struct Case {
        const char* name;
        Fault fault;
        std::vector<std::string> events; // after the connect's own
        bool needsClock;
    };
    const Case cases[] = {
        {"reset before the handshake", Fault::ResetAtHandshake, {}, false},
        {"reset when the sign-in comes", Fault::ResetAtSignIn, {"login:" + kLost, "lost"}, false},
        {"the sign-in never answered", Fault::SilentAtSignIn, {"login:" + kLost, "lost"}, true},
        {"reset right after the sign-in", Fault::ResetAfterSignIn, {"login:0", "lost"}, false},
        {"silent after the sign-in", Fault::SilentAfterSignIn, {"login:0", "lost"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImTestServer server;
        std::atomic<bool> signInAsked{false};
        tim::Client client;
        Events events;
        client.setConnectionLostCallback([&events] { events.add("lost"); });
        server.setFault(c.fault);
        client.connect("127.0.0.1", server.port(), {ImTestServer::caFile()}, [&](int code) {
            events.add("connect:" + std::to_string(code));
            if (code == 0) client.login("1001", "sig", record(events, "login"));
            signInAsked = true;
        });
        ASSERT_TRUE(events.waitFor(1));
        if (c.events.empty()) {
            EXPECT_EQ(events.items(), (std::vector<std::string>{"connect:" + kNotConnected}));
            continue;
        }
        EXPECT_EQ(events.items()[0], "connect:0");
        if (c.needsClock) {
            // The clock moves once the sign-in is on its way: ticks before
            // it would find a quiet connection, ping it and cut it, and the
            // sign-in would then find no connection to go out on.
            ASSERT_TRUE(cocos2d::testing::waitFor([&] { return signInAsked.load(); }));
            // An answered sign-in is heard before the silence starts.
            if (c.fault == Fault::SilentAfterSignIn) {
                ASSERT_TRUE(events.waitFor(2));
            }
            client.tick(0);
            client.tick(30);
            client.tick(45);
        }
        ASSERT_TRUE(events.waitFor(1 + c.events.size()));
        std::vector<std::string> after = events.items();
        after.erase(after.begin());
        EXPECT_EQ(after, c.events);
    }
}

} // namespace
