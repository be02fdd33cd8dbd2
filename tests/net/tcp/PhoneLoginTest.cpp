// A phone server put together from the transport pieces the way the phone
// controller does it, on loopback: the login token reaches only the phone
// that presents the pairing code; idle strangers are closed; four phones at
// the most.
#include "net/tcp/PhoneConnection.h"
#include "net/tcp/PhoneMessage.h"
#include "net/tcp/PhonePairing.h"
#include "net/tcp/PhoneReplies.h"
#include "TcpTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

using namespace tcptest;

namespace {

constexpr const char* kToken = "login-token-of-the-account";

class TestPhoneServer;

class PhoneSession : public PhoneConnection {
public:
    PhoneSession(TestPhoneServer& server, int id) : server(server), id(id) {}
    ~PhoneSession() override {
        if (isRunning()) stop();
    }
    void sendLoginResult(bool answersRequest);

protected:
    void onText(const std::string& text) override;
    void onDisconnect(int) override;

private:
    TestPhoneServer& server;
    int id;
};

class TestPhoneServer : public TcpServer {
public:
    explicit TestPhoneServer(PhonePairing::Options options) : pairing(options) {
        setBindAddress("127.0.0.1");
        facts.loginToken = kToken;
        facts.accountId = 99;
        sweeper = std::thread([this] {
            while (!quit.load()) {
                sweep();
                std::this_thread::sleep_for(5ms);
            }
        });
    }
    ~TestPhoneServer() override {
        stop();
        quit = true;
        sweeper.join();
        std::lock_guard<std::mutex> guard(lock);
        sessions.clear();
    }

    PhonePairing pairing;
    PhoneReplies::ClientFacts facts;
    std::atomic<int> refused{0};

    void gone(int id) { pairing.forget(id); }

protected:
    void onAccept(int socket) override {
        const int id = -socket;
        if (!pairing.admit(id, PhonePairing::Clock::now())) {
            ++refused;
            ::close(socket);
            return;
        }
        auto session = std::make_unique<PhoneSession>(*this, id);
        if (!session->start(socket)) return;
        session->sendLoginResult(false);
        std::lock_guard<std::mutex> guard(lock);
        sessions[id] = std::move(session);
    }

private:
    // Closes idle strangers, on a thread of its own as the UI thread would.
    void sweep() {
        for (int id : pairing.takeIdle(PhonePairing::Clock::now())) {
            std::unique_ptr<PhoneSession> session;
            {
                std::lock_guard<std::mutex> guard(lock);
                auto found = sessions.find(id);
                if (found == sessions.end()) continue;
                session = std::move(found->second);
                sessions.erase(found);
            }
            session->stop();
        }
    }

    std::mutex lock;
    std::map<int, std::unique_ptr<PhoneSession>> sessions;
    std::atomic<bool> quit{false};
    std::thread sweeper;
};

void PhoneSession::sendLoginResult(bool answersRequest) {
    const HelperLoginResult result = PhoneReplies::loginResult(server.pairing, id, 0, 0, answersRequest, server.facts);
    sendText(result.toJsonString());
}

void PhoneSession::onText(const std::string& text) {
    PhoneMessage message;
    if (!PhoneMessages::parse(text, message)) return;
    const auto now = PhonePairing::Clock::now();
    server.pairing.noteActivity(id, now);
    if (message.type != PhoneMessageType::LoginRequest) return;
    HelperLoginRequest request;
    if (!PhoneMessages::decode(message.root, request)) return;
    const auto answer = server.pairing.checkCode(
        id, PhoneMessages::pairingCode(message.root, PhonePairing::kRequestKey), now);
    if (answer == PhonePairing::Answer::Close) {
        closeFromReader();
        return;
    }
    sendLoginResult(true);
}

void PhoneSession::onDisconnect(int) {
    server.gone(id);
}

// The phone's side: a plain socket that writes frames and reads them back.
class Phone {
public:
    explicit Phone(int port) : fd(connectLoopback(port)) {}
    ~Phone() {
        if (fd >= 0) ::close(fd);
    }
    bool connected() const { return fd >= 0; }

    void send(const std::string& text) {
        std::string frame;
        ASSERT_TRUE(PhoneFrame::encode(text, frame));
        ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frame.size()));
    }
    void login(const std::string& code) {
        Json::Value request;
        request["Type"] = "LoginRequest";
        request["Version"] = 7;
        request["Name"] = "test phone";
        if (!code.empty()) request[PhonePairing::kRequestKey] = code;
        send(Json::FastWriter().write(request));
    }
    // The next message, as JSON; null when the connection ends first.
    Json::Value next() {
        uint8_t head[2];
        if (!readExactly(fd, head, 2)) return Json::Value();
        std::string text(static_cast<size_t>(head[0] * 256 + head[1]), '\0');
        if (!readExactly(fd, &text[0], text.size())) return Json::Value();
        Json::Value root;
        Json::Reader().parse(text, root, false);
        return root;
    }
    bool closedByServer() { return peerClosed(fd); }

private:
    int fd;
};

class PhoneLoginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    int port() const { return server.boundPort(); }

    TestPhoneServer server{PhonePairing::Options{4, 300ms}};
};

} // namespace

TEST_F(PhoneLoginTest, OnlyThePhoneWithThePairingCodeGetsTheLoginToken) {
    Phone stranger(port()), owner(port());
    ASSERT_TRUE(stranger.connected() && owner.connected());

    // The greeting on connect never carries the token: nobody has paired yet.
    for (Phone* phone : {&stranger, &owner}) {
        const Json::Value greeting = phone->next();
        EXPECT_EQ(greeting["Type"].asString(), "LoginResult");
        EXPECT_EQ(greeting["ResponseForRequest"].asInt(), 0);
        EXPECT_EQ(greeting["LoginToken"].asString(), "");
        EXPECT_EQ(greeting["AccountID"].asInt(), 99);
    }

    stranger.login("");
    Json::Value answer = stranger.next();
    EXPECT_EQ(answer["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(answer["LoginToken"].asString(), "");
    stranger.login("WRONGCOD");
    EXPECT_EQ(stranger.next()["LoginToken"].asString(), "");

    const std::string code = server.pairing.currentCode();
    owner.login(code);
    answer = owner.next();
    EXPECT_EQ(answer["ResponseForRequest"].asInt(), 1);
    EXPECT_EQ(answer["LoginToken"].asString(), kToken);

    // The code that was on screen does not work a second time.
    stranger.login(code);
    EXPECT_EQ(stranger.next()["LoginToken"].asString(), "");
    // The stranger is still a working connection (a gamepad), not closed.
    stranger.send("{\"Type\":\"Joystick\",\"Buttons\":4096}\n");
    stranger.login("");
    EXPECT_EQ(stranger.next()["Type"].asString(), "LoginResult");
}

TEST_F(PhoneLoginTest, GuessingTheCodeEndsTheConnection) {
    Phone guesser(port());
    ASSERT_TRUE(guesser.connected());
    guesser.next();
    for (int i = 1; i < PhonePairing::kMaxWrongCodes; ++i) {
        guesser.login("GUESS" + std::to_string(i));
        EXPECT_EQ(guesser.next()["LoginToken"].asString(), "");
    }
    guesser.login("LASTTRY");
    EXPECT_TRUE(guesser.closedByServer());
}

TEST_F(PhoneLoginTest, IdleUnpairedPhonesAreClosedPairedOnesStay) {
    Phone silent(port()), paired(port());
    ASSERT_TRUE(silent.connected() && paired.connected());
    silent.next();
    paired.next();
    paired.login(server.pairing.currentCode());
    ASSERT_EQ(paired.next()["LoginToken"].asString(), kToken);

    EXPECT_TRUE(silent.closedByServer());
    ASSERT_TRUE(waitUntil([&] { return server.pairing.connectionCount() == 1; }));
    // Well past the idle time, the paired phone still gets answers.
    std::this_thread::sleep_for(400ms);
    paired.login("");
    EXPECT_EQ(paired.next()["LoginToken"].asString(), kToken);
}

TEST_F(PhoneLoginTest, AFifthPhoneIsRefused) {
    std::vector<std::unique_ptr<Phone>> phones;
    for (int i = 0; i < 4; ++i) {
        phones.push_back(std::make_unique<Phone>(port()));
        ASSERT_EQ(phones.back()->next()["Type"].asString(), "LoginResult") << i;
    }
    Phone fifth(port());
    ASSERT_TRUE(fifth.connected());
    EXPECT_TRUE(fifth.closedByServer());
    EXPECT_EQ(server.refused.load(), 1);
    // Once one leaves, there is room again.
    phones.front().reset();
    ASSERT_TRUE(waitUntil([&] { return server.pairing.connectionCount() == 3; }));
    Phone another(port());
    EXPECT_EQ(another.next()["Type"].asString(), "LoginResult");
}
