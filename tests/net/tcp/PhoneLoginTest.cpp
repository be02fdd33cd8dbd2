// A phone server put together from the transport pieces the way the phone
// controller does it, on loopback, against the test phone: what crosses the
// network while a phone pairs, how strangers are closed, and the bounds on
// what a phone may send. The sessions answer on their reader threads, where
// the controller would hand the batch to the UI thread.
#include "net/tcp/PhoneReplies.h"
#include "net/tcp/PhoneSession.h"
#include "phone/TestPhone.h"
#include "TcpTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>

using namespace tcptest;
using phonetest::TestPhone;

namespace {

constexpr const char* kToken = "login-token-of-the-account";
constexpr const char* kDevice = "device-of-the-client";

class TestPhoneServer;

class LoginSession : public PhoneSession {
public:
    LoginSession(TestPhoneServer& server, std::shared_ptr<PhonePairing> pairing, int id)
        : PhoneSession(std::move(pairing), id), server(server) {}
    ~LoginSession() override {
        if (isRunning()) stop();
    }
    void answerLogin(int code, bool answersRequest);

protected:
    void onInput() override;
    void onDisconnect(int result) override;

private:
    TestPhoneServer& server;
};

class TestPhoneServer : public TcpServer {
public:
    explicit TestPhoneServer(PhonePairing::Options options) : pairing(std::make_shared<PhonePairing>(options)) {
        setBindAddress("127.0.0.1");
        facts.loginToken = kToken;
        facts.deviceUuid = kDevice;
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

    const std::shared_ptr<PhonePairing> pairing;
    PhoneReplies::ClientFacts facts;
    // The result of the last connection that ended.
    std::atomic<int> lastEnd{1};

    void ended(int id, int result) {
        pairing->forget(id);
        lastEnd = result;
    }

protected:
    void onAccept(int socket) override {
        const int id = -socket;
        if (!pairing->admit(id, peerAddressOf(socket), PhonePairing::Clock::now()).admitted) {
            ::close(socket);
            return;
        }
        auto session = std::make_unique<LoginSession>(*this, pairing, id);
        if (!session->start(socket)) return;
        session->answerLogin(PhoneReplies::kNotPairedCode, false);
        std::lock_guard<std::mutex> guard(lock);
        sessions[id] = std::move(session);
    }

private:
    // Closes strangers whose time is up, on a thread of its own as the UI
    // thread would.
    void sweep() {
        for (int id : pairing->takeExpired(PhonePairing::Clock::now())) {
            std::unique_ptr<LoginSession> session;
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
    std::map<int, std::unique_ptr<LoginSession>> sessions;
    std::atomic<bool> quit{false};
    std::thread sweeper;
};

void LoginSession::answerLogin(int code, bool answersRequest) {
    PhoneReplies::ClientFacts facts = server.facts;
    if (!pairing->isPaired(id)) facts = PhoneReplies::ClientFacts();
    sendOrClose(PhoneReplies::loginResultText(*pairing, id, code, -1, answersRequest, facts));
}

void LoginSession::onInput() {
    for (const PhoneInbox::Request& request : takeInput().requests) {
        if (request.kind == PhoneInbox::Request::Kind::Login) {
            answerLogin(request.login == PhonePairing::Answer::Paired ? 0 : PhoneReplies::kNotPairedCode, true);
            answeredLogin(request.login);
        } else if (request.kind == PhoneInbox::Request::Kind::Status) {
            // About the size of a real status message.
            sendOrClose("{\"Type\":\"ResponseJoystickStatus\",\"Padding\":\"" + std::string(300, 'p') + "\"}\n");
        }
    }
}

void LoginSession::onDisconnect(int result) { server.ended(id, result); }

class PhoneLoginTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    int port() const { return server.boundPort(); }

    // A test phone that has its greeting.
    std::unique_ptr<TestPhone> greeted(TestPhone::Reading reading = TestPhone::Reading::On) {
        auto phone = std::make_unique<TestPhone>(port(), reading);
        EXPECT_TRUE(waitFor([&] { return !phone->greeting().isNull(); })) << "no greeting";
        return phone;
    }
    // The phone's login and the answer to it.
    Json::Value login(TestPhone& phone, const std::string& code) {
        const size_t before = phone.ofType("LoginResult").size();
        EXPECT_TRUE(phone.login(code));
        EXPECT_TRUE(waitFor([&] { return phone.ofType("LoginResult").size() > before; })) << "no answer";
        return phone.last("LoginResult");
    }
    std::unique_ptr<TestPhone> paired(TestPhone::Reading reading = TestPhone::Reading::On) {
        auto phone = greeted(reading);
        EXPECT_EQ(login(*phone, server.pairing->currentCode())["Code"].asInt(), 0);
        return phone;
    }

    TestPhoneServer server{PhonePairing::Options{4, 8, 300ms}};
};

// `count` frames of the text, as the phone sends them.
std::string frames(TestPhone& phone, const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += phone.framed(text);
    return out;
}

} // namespace

TEST_F(PhoneLoginTest, NothingOnTheWireOfAPairingGivesAwayTheTokenTheDeviceOrTheCode) {
    auto stranger = greeted();
    auto owner = greeted();
    const std::string code = server.pairing->currentCode();
    for (TestPhone* phone : {stranger.get(), owner.get()}) {
        const Json::Value greeting = phone->greeting();
        EXPECT_EQ(greeting["Code"].asInt(), PhoneReplies::kNotPairedCode);
        EXPECT_EQ(greeting["AccountID"].asInt(), -1) << "a stranger learns no account";
        EXPECT_EQ(greeting[PhonePairing::kNonceKey].asString().size(), 2 * PhoneSeal::kNonceBytes);
    }

    EXPECT_EQ(login(*stranger, "WRONG-CODE-123")["Code"].asInt(), PhoneReplies::kNotPairedCode);
    EXPECT_TRUE(waitFor([&] { return stranger->closedByPeer(); })) << "a wrong proof ends it once answered";
    EXPECT_TRUE(waitFor([&] { return server.lastEnd.load() == PhoneSession::kWrongProof; }));
    const Json::Value answer = login(*owner, code);
    EXPECT_EQ(answer["Code"].asInt(), 0);
    EXPECT_EQ(answer["AccountID"].asInt(), 99);
    EXPECT_EQ(answer["LoginToken"].asString(), "");
    const Json::Value identity = owner->identity(answer);
    EXPECT_EQ(identity["LoginToken"].asString(), kToken) << "the paired phone opens what was sealed for it";
    EXPECT_EQ(identity["DeviceUUID"].asString(), kDevice);
    EXPECT_TRUE(stranger->identity(answer).isNull()) << "nobody else can";

    // The spent code pairs nobody, and a paired phone stays paired.
    auto late = greeted();
    const Json::Value refused = login(*late, code);
    EXPECT_EQ(refused["Code"].asInt(), PhoneReplies::kNotPairedCode);
    EXPECT_FALSE(refused.isMember(PhoneReplies::kSealedKey));
    EXPECT_TRUE(waitFor([&] { return late->closedByPeer(); }));
    EXPECT_EQ(owner->identity(login(*owner, ""))["LoginToken"].asString(), kToken);

    for (TestPhone* phone : {stranger.get(), late.get(), owner.get()}) {
        for (const std::string& bytes : {phone->bytesSent(), phone->bytesReceived()}) {
            ASSERT_FALSE(bytes.empty());
            for (const std::string& secret : {std::string(kToken), std::string(kDevice), code,
                                              server.pairing->currentCode()}) {
                EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
            }
        }
    }
}

TEST_F(PhoneLoginTest, AStrangersFirstMessageThatIsNotALoginClosesIt) {
    const char* texts[] = {
        R"({"Type":"Joystick","Buttons":4096})",
        R"({"Type":"RequestJoystickStatus"})",
        R"({"Type":"SwapPosition","NewPosition":1})",
        "not json",
        R"({"Type":"Nope"})",
        R"([{"Type":"LoginRequest"}])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto phone = greeted();
        server.lastEnd = 1;
        ASSERT_TRUE(phone->send(text));
        EXPECT_TRUE(waitFor([&] { return phone->closedByPeer(); }));
        EXPECT_TRUE(waitFor([&] { return server.lastEnd.load() == PhoneSession::kNotPaired; }));
        EXPECT_EQ(phone->ofType("LoginResult").size(), 1u) << "the greeting, nothing more";
    }
    // A frame of length 0 is no message: the stranger may still log in.
    auto phone = greeted();
    ASSERT_TRUE(phone->sendRaw(std::string(2, '\0')));
    EXPECT_EQ(login(*phone, server.pairing->currentCode())["Code"].asInt(), 0);
}

// An app that has not scanned may ask again, three times in all; a proof
// is judged once.
TEST_F(PhoneLoginTest, AStrangerThatDoesNotPairInThreeLoginsOrSendsAWrongProofIsClosed) {
    auto asking = greeted();
    for (int i = 1; i < PhonePairing::kMaxLoginAttempts; ++i) {
        EXPECT_EQ(login(*asking, "")["Code"].asInt(), PhoneReplies::kNotPairedCode);
    }
    ASSERT_TRUE(asking->login(""));
    EXPECT_TRUE(waitFor([&] { return asking->closedByPeer(); }));
    EXPECT_TRUE(waitFor([&] { return server.lastEnd.load() == PhoneSession::kNoMoreLogins; }));

    auto guesser = greeted();
    EXPECT_EQ(login(*guesser, "GUESS1")["Code"].asInt(), PhoneReplies::kNotPairedCode);
    EXPECT_TRUE(waitFor([&] { return guesser->closedByPeer(); }));
    EXPECT_TRUE(waitFor([&] { return server.lastEnd.load() == PhoneSession::kWrongProof; }));
}

TEST_F(PhoneLoginTest, StrangersAreClosedWhenTheirPairingTimeIsUpPairedPhonesStay) {
    auto owner = paired();
    auto silent = greeted();
    EXPECT_TRUE(waitFor([&] { return silent->closedByPeer(); }));
    ASSERT_TRUE(waitFor([&] { return server.pairing->connectionCount() == 1; }));
    // The owner came first, so its pairing time is over too: it still plays.
    EXPECT_EQ(owner->identity(login(*owner, ""))["LoginToken"].asString(), kToken);
}

TEST_F(PhoneLoginTest, APhoneThatSendsFasterThanAnyPhoneOrStopsReadingIsClosed) {
    const std::string pad = R"({"Type":"Joystick","Buttons":0})";
    const std::string status = R"({"Type":"RequestJoystickStatus"})";
    const struct Case {
        const char* what;
        TestPhone::Reading reading;
        const std::string& text;
        int messages;
        int end; // 1: still open
    } cases[] = {
        {"a burst within the limit", TestPhone::Reading::On, pad, 400, 1},
        {"past the limit", TestPhone::Reading::On, pad, 4000, PhoneSession::kTooFast},
        {"answers that are never read", TestPhone::Reading::Pausable, status, 450, PhoneSession::kNotReading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto phone = paired(c.reading);
        if (c.reading == TestPhone::Reading::Pausable) phone->pauseReading();
        server.lastEnd = 1;
        // A phone that is closed meanwhile may find its last writes refused.
        phone->sendRaw(frames(*phone, c.text, c.messages));
        if (c.end == 1) {
            EXPECT_EQ(login(*phone, "")["Code"].asInt(), 0) << "still answered";
            EXPECT_EQ(server.lastEnd.load(), 1);
        } else {
            EXPECT_TRUE(waitFor([&] { return server.lastEnd.load() == c.end; })) << server.lastEnd.load();
        }
    }
}
