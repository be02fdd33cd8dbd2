// The test server itself, checked with plain libcurl so that the suites that
// build on it can trust what it sends.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <future>
#include <thread>

#include "http/HttpTestServer.h"
#include "testing/Patience.h"
#include "http/TestFetch.h"

namespace {

using testserver::HttpTestReply;
using testserver::HttpTestServer;

using testserver::Fetched;

// The server's tests go through this one call. postBody is handed on as a bare pointer, so the
// string has to live until the call returns; the result comes back by value.
Fetched fetch(const std::string& url, const std::string& caFile = "", const std::string* postBody = nullptr) {
    testserver::FetchOptions options;
    options.caFile = caFile;
    options.postBody = postBody;
    return testserver::fetch(url, options);
}

// Builds the expected body one byte at a time from the same index function that names the server's
// generated bytes, so the byte at an offset depends on the offset alone.
std::string generated(std::uint64_t size) {
    std::string text;
    for (std::uint64_t i = 0; i < size; ++i) text += HttpTestReply::generatedByte(i);
    return text;
}

// One scripted reply together with what a plain client must see of it. A status of 0 stands for a
// connection that ended before any status line came.
struct ReplyCase {
    const char* name;
    HttpTestReply reply;
    CURLcode code;
    long status;
    std::string body;
};

std::vector<ReplyCase> replyCases() {
    std::vector<ReplyCase> cases;
    cases.push_back({"PlainBody", HttpTestReply::text(200, "hello"), CURLE_OK, 200, "hello"});
    cases.push_back({"ErrorStatus", HttpTestReply::text(500, "broken"), CURLE_OK, 500, "broken"});
    HttpTestReply chunked = HttpTestReply::text(200, "0123456789abcdef");
    chunked.chunked = true;
    // Sixteen bytes in pieces of three make five full pieces and a last one of a single byte, so
    // the shorter tail is covered too.
    chunked.pieceSize = 3;
    cases.push_back({"ChunkedPieces", chunked, CURLE_OK, 200, "0123456789abcdef"});
    HttpTestReply slow = HttpTestReply::text(200, "slowly");
    slow.pieceSize = 2;
    slow.pauseMs = 5;
    // With neither a length nor chunks, HTTP leaves the closing of the connection as the only mark
    // of the body's end.
    slow.sendContentLength = false;
    cases.push_back({"SlowWithoutLength", slow, CURLE_OK, 200, "slowly"});
    cases.push_back({"GeneratedBody", HttpTestReply::generatedBody(70000), CURLE_OK, 200, generated(70000)});
    HttpTestReply dropped;
    dropped.dropBeforeReply = true;
    cases.push_back({"DroppedBeforeReply", dropped, CURLE_GOT_NOTHING, 0, ""});
    HttpTestReply cut = HttpTestReply::text(200, "0123456789");
    // The head and four of the ten bytes go out, so the client holds status 200 and "0123" and
    // still reports a partial transfer.
    cut.dropAfterBodyBytes = 4;
    cases.push_back({"DroppedMidBody", cut, CURLE_PARTIAL_FILE, 200, "0123"});
    return cases;
}

class HttpTestServerReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(HttpTestServerReplies, DeliversTheScriptedAnswer) {
    const ReplyCase& c = GetParam();
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    server.setReply("/r", c.reply);
    // The reply is set for "/r" but asked for with a query, so this also shows that replies and
    // hit counts go by the path alone.
    const Fetched got = fetch(server.url("/r?x=1"));
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.body, c.body);
    EXPECT_EQ(server.hits("/r"), 1);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(HttpTestServer, HttpTestServerReplies, ::testing::ValuesIn(replyCases()),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST(HttpTestServer, RecordsRequestsAndAnswersUnknownPathsWith404) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    // The explicit length keeps the zero byte; built from the bare literal, the string would end
    // after "a".
    const std::string body("a\0b", 3);
    EXPECT_EQ(fetch(server.url("/missing?k=v&e="), "", &body).status, 404);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/missing");
    EXPECT_EQ(requests[0].queryValue("k"), "v");
    EXPECT_TRUE(requests[0].hasQueryKey("e"));
    EXPECT_FALSE(requests[0].hasQueryKey("z"));
    EXPECT_EQ(requests[0].body, body);
}

TEST(HttpTestServer, TlsVariantIsTrustedOnlyWithItsOwnCa) {
    HttpTestServer server(HttpTestServer::Transport::Tls);
    ASSERT_TRUE(server.start());
    server.setReply("/s", HttpTestReply::text(200, "secure"));
    ASSERT_FALSE(server.caFile().empty());
    const Fetched trusted = fetch(server.url("/s"), server.caFile());
    EXPECT_EQ(trusted.code, CURLE_OK);
    EXPECT_EQ(trusted.body, "secure");
    EXPECT_EQ(fetch(server.url("/s")).code, CURLE_PEER_FAILED_VERIFICATION);
}

TEST(HttpTestServer, StopBreaksAConnectionThatIsStillBeingServed) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    // At one byte every 50 ms this body of 2^40 bytes never ends within a test, so only stop() can
    // end the transfer.
    HttpTestReply endless = HttpTestReply::generatedBody(1ull << 40);
    endless.pieceSize = 1;
    endless.pauseMs = 50;
    server.setReply("/slow", endless);
    std::thread client([&] { fetch(server.url("/slow")); });
    ASSERT_TRUE(server.waitForBodyBytes("/slow", 1, cocos2d::testing::kPatience));
    server.stop();
    // The client thread returns only when its transfer breaks, so stop() has to come before the
    // join.
    client.join();
    EXPECT_EQ(server.openConnections(), 0);
}

// A connection dropped without an answer, but only once the test opens the
// gate: a failure that comes when the test says, not before it looks.
TEST(HttpTestServer, ADroppedAnswerHeldAtItsGateIsDroppedOnlyOnceTheGateOpens) {
    HttpTestServer server;
    ASSERT_TRUE(server.start());
    HttpTestReply held;
    held.dropBeforeReply = true;
    held.gate = "drop";
    server.setReply("/d", held);
    std::promise<Fetched> fetched;
    std::future<Fetched> got = fetched.get_future();
    std::thread client([&] { fetched.set_value(fetch(server.url("/d"))); });
    ASSERT_TRUE(server.waitForHits("/d", 1, cocos2d::testing::kPatience));
    // The request has already reached the server here, so the 300 ms without a result come from
    // the closed gate and not from a client still connecting.
    EXPECT_EQ(got.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout) << "dropped before the gate";
    server.openGate("drop");
    client.join();
    EXPECT_EQ(got.get().code, CURLE_GOT_NOTHING);
}

} // namespace
