#include <gtest/gtest.h>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ServerFixture.h"
#include "testing/Patience.h"
#include "core/LanguageManager.h"

TEST_F(LocalServerTest, RootAnswersHelloWorldAndRunsNoAction) {
    for (const char* target : {"/", "/?action_page=1&game_id=7"}) {
        SCOPED_TRACE(target);
        const HttpAnswer answer = request(target);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, "Hello World!");
    }
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(HttpServerUtils::listenerPort.load(), port);
}

TEST_F(LocalServerTest, AnActionAnswersWithItsUriAsPlainTextThatIsNotSniffed) {
    const HttpAnswer answer = request("/cb?action_page=12");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "/cb?action_page=12");
    EXPECT_NE(answer.headers.find("Content-Type: text/plain"), std::string::npos) << answer.headers;
    EXPECT_NE(answer.headers.find("X-Content-Type-Options: nosniff"), std::string::npos) << answer.headers;
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].work.call, "HelperScene::create()");
}

TEST_F(LocalServerTest, WorkRunsOnTheUiThreadOncePerRequest) {
    request("/cb?action_page=1&game_id=7");
    request("/cb?action_page=1&game_id=7");
    ASSERT_EQ(recorded.size(), 2u);
    for (const Recorded& item : recorded) {
        EXPECT_EQ(item.thread, std::this_thread::get_id());
        EXPECT_EQ(item.work.call, "GameDetailScene::create(7)");
    }
}

TEST_F(LocalServerTest, RequestsForAnotherHostAreRefused) {
    const std::string other = "127.0.0.1:" + std::to_string(port == 65535 ? 1 : port + 1);
    const std::string hosts[] = {"Host: attacker.example:" + std::to_string(port) + "\r\n",
                                 "Host: " + other + "\r\n",
                                 "Host: localhost\r\n",
                                 "Host: 127.0.0.1.attacker.example:" + std::to_string(port) + "\r\n",
                                 ""};
    for (const std::string& host : hosts) {
        SCOPED_TRACE(host);
        for (const char* target : {"/", "/cb?action_page=1&game_id=7"}) {
            const HttpAnswer answer =
                sendRaw(port, std::string("GET ") + target + " HTTP/1.0\r\n" + host + "Connection: close\r\n\r\n");
            EXPECT_EQ(answer.status, 403);
            EXPECT_EQ(answer.body.find("Hello"), std::string::npos);
        }
    }
    pump->frames(2);
    EXPECT_TRUE(recorded.empty());

    const HttpAnswer named = sendRaw(port, "GET / HTTP/1.1\r\nHost: LocalHost:" + std::to_string(port) +
                                               "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(named.status, 200);
}

// A target written as a whole address names the host it is meant for,
// whatever the Host header says: only this server's own.
TEST_F(LocalServerTest, ATargetThatNamesAnotherHostIsRefused) {
    const std::string ours = std::to_string(port);
    const std::string other = std::to_string(port == 65535 ? 1 : port + 1);
    const struct {
        std::string target;
        bool served;
    } cases[] = {
        {"http://evil.example/x?action_page=12", false},
        {"http://evil.example/", false},
        {"http://evil.example:" + ours + "/cb?action_page=12", false},
        {"http://127.0.0.1:" + other + "/cb?action_page=12", false},
        {"http://127.0.0.1/cb?action_page=12", false},
        {"http://user@127.0.0.1:" + ours + "/cb?action_page=12", false},
        {"https://127.0.0.1:" + ours + "/cb?action_page=12", false},
        {"ftp://127.0.0.1:" + ours + "/cb?action_page=12", false},
        {"*", false},
        {"http://127.0.0.1:" + ours + "/cb?action_page=12", true},
        {"HTTP://LocalHost:" + ours + "/cb?action_page=12", true},
    };
    size_t runs = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const HttpAnswer answer = sendRaw(port, "GET " + c.target + " HTTP/1.1\r\nHost: " + ourHost(port) +
                                                    "\r\nSec-Fetch-Site: none\r\nConnection: close\r\n\r\n");
        pump->frames(2);
        // Refused by the server (403) or, for what is no target at all, by
        // the library before it (400).
        EXPECT_EQ(answer.status == 200, c.served) << answer.status;
        EXPECT_TRUE(answer.status == 200 || answer.status == 403 || answer.status == 400) << answer.status;
        if (c.served) ++runs;
        EXPECT_EQ(recorded.size(), runs);
    }
}

TEST_F(LocalServerTest, OversizedRequestsAreRefused) {
    const std::string longUri = "/cb?action_page=1&game_id=7&pad=" + std::string(20000, 'x');
    // From no web page, as an address bar asks: only the size is wrong.
    const std::string asked = "\r\nHost: " + ourHost(port) + "\r\nSec-Fetch-Site: none";
    const HttpAnswer longLine = sendRaw(port, "GET " + longUri + " HTTP/1.1" + asked + "\r\nConnection: close\r\n\r\n");
    EXPECT_NE(longLine.status, 200);

    const HttpAnswer longHeader = sendRaw(port, "GET /cb?action_page=1&game_id=7 HTTP/1.1" + asked + "\r\nX-Pad: " +
                                                    std::string(20000, 'y') + "\r\nConnection: close\r\n\r\n");
    EXPECT_NE(longHeader.status, 200);

    const std::string body(100000, 'z');
    const HttpAnswer bigBody =
        sendRaw(port, "POST /cb?action_page=1&game_id=7 HTTP/1.1" + asked + "\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_NE(bigBody.status, 200);

    pump->frames(2);
    EXPECT_TRUE(recorded.empty());
    // The server still serves after refusing them.
    EXPECT_EQ(request("/").body, "Hello World!");
}

TEST_F(LocalServerTest, AQueryThatDoesNotParseGetsTheParameterError) {
    // Without a string table the localized error is its key.
    for (const char* target : {"/cb?action_page=1&game_id=7&flag", "/cb", "/cb?openid=o1&state=s1&code=0"}) {
        SCOPED_TRACE(target);
        const HttpAnswer answer = request(target);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, "webview_params_error");
    }
    EXPECT_TRUE(recorded.empty());
}

TEST_F(LocalServerTest, TheLocalizedErrorIsAFormatOnlyWhenItTakesACodeAndAText) {
    struct Case {
        const char* translation;
        const char* body;
    };
    const Case cases[] = {
        {"E(%d): %s", "E(-1): Params Error"},
        {"%s(%d)", "webview_params_error"},   // conversions in the wrong order
        {"%s %s %n", "webview_params_error"}, // would read and write memory it was not given
        {"no conversions", "webview_params_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        ASSERT_TRUE(LanguageManager::getInstance()->loadFromText(
            std::string("<resources><string name=\"webview_params_error\">") + c.translation + "</string></resources>"));
        EXPECT_EQ(request("/cb?openid=o1").body, c.body);
    }
    LanguageManager::destroyInstance();
}

TEST_F(LocalServerTest, StopWakesTheLoopAndJoinsItsThread) {
    ASSERT_EQ(request("/").status, 200);
    const auto begin = std::chrono::steady_clock::now();
    server->shutdown();
    // The stop wakes the loop, which would otherwise wait for requests for good.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
    EXPECT_FALSE(httpGet(port, "/").status == 200);
}

TEST(LocalHttpServer, AStopBeforeTheLoopRunsIsKept) {
    HttpServerUtils server;
    server.stop();
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(server.startThread());
    server.shutdown();
    // Short of the five seconds a start waits for its loop.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(4));
    EXPECT_EQ(server.port(), 0);
}

TEST(LocalHttpServer, StopFromAnotherThreadEndsABlockingStart) {
    cocos2d::testing::FramePump pump;
    HttpServerUtils server;
    std::thread loop([&server] { EXPECT_TRUE(server.start()); });
    const auto end = std::chrono::steady_clock::now() + cocos2d::testing::kPatience;
    while (server.port() == 0 && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    ASSERT_GT(server.port(), 0);
    const auto begin = std::chrono::steady_clock::now();
    server.stop();
    loop.join();
    // The loop would otherwise wait for requests for good.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

namespace {

// Connects, sends `request` and resets the connection (RST, not FIN) as soon
// as the first answer bytes arrive, or at once when `waitForAnswer` is off.
void sendAndReset(int port, const std::string& request, bool waitForAnswer) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // A small window keeps the server's answers waiting in its own buffer.
    const int small = 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // The end of the requests while the server writes: it goes on
        // writing what it owes.
        shutdown(fd, SHUT_WR);
        if (waitForAnswer) {
            pollfd item{fd, POLLIN, 0};
            poll(&item, 1, 1000);
        }
    }
    const linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    close(fd);
}

} // namespace

TEST_F(LocalServerTest, ClientsThatResetBeforeReadingTheAnswersCostOnlyTheirConnection) {
    // Many pipelined requests: the server is still writing answers when the
    // reset arrives, so it writes to a reset socket (SIGPIPE unless ignored).
    std::string pipelined;
    for (int i = 0; i < 64; ++i) {
        pipelined += "GET / HTTP/1.1\r\nHost: " + ourHost(port) + "\r\n\r\n";
        pipelined += "GET /cb?action_page=12 HTTP/1.1\r\nHost: " + ourHost(port) + "\r\n\r\n";
    }
    for (int round = 0; round < 40; ++round) {
        sendAndReset(port, pipelined, round % 2 == 0);
    }
    const HttpAnswer answer = request("/");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, "Hello World!");
}
