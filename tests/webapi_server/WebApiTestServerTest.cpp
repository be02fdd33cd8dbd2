// The web API test server: per-call handlers, scripted failures and the
// record of what arrived, seen through plain libcurl.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "http/TestFetch.h"
#include "testing/Patience.h"
#include "webapi/WebApiTestServer.h"

namespace {

using webapitest::WebApiReply;
using webapitest::WebApiRequest;
using webapitest::WebApiTestServer;

using testserver::Fetched;

struct Post {
    std::string body;         // url-encoded form, sent as it is
    bool multipart = false;   // else: a token field and a picture file as multipart/form-data
};

Fetched fetch(const std::string& url, const Post* post = nullptr, const std::string& caFile = "") {
    testserver::FetchOptions options;
    options.caFile = caFile;
    options.headers = {"X-Zerva-Test: yes"};
    curl_mime* mime = nullptr;
    if (post && post->multipart) {
        options.setup = [&mime](CURL* curl) {
            mime = curl_mime_init(curl);
            curl_mimepart* field = curl_mime_addpart(mime);
            curl_mime_name(field, "logintoken");
            curl_mime_data(field, "tok 1", CURL_ZERO_TERMINATED);
            curl_mimepart* file = curl_mime_addpart(mime);
            curl_mime_name(file, "image_data");
            curl_mime_filename(file, "head.png");
            curl_mime_type(file, "image/png");
            const std::string bytes("\x89PNG\r\n\0--x", 11);
            curl_mime_data(file, bytes.data(), bytes.size());
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        };
    } else if (post) {
        options.postBody = &post->body;
    }
    Fetched result = testserver::fetch(url, options);
    curl_mime_free(mime);
    return result;
}

class WebApiTestServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(api.start()); }
    std::string url(const std::string& query) const { return api.baseUrl() + "/api.php?" + query; }

    WebApiTestServer api;
};

TEST_F(WebApiTestServerTest, HandlerSeesDecodedQueryMethodHeadersAndFormBody) {
    std::vector<WebApiRequest> seen;
    api.handle("User", "set_account_info", [&](const WebApiRequest& request) {
        seen.push_back(request);
        return WebApiReply::ok("\"nickname\":\"" + request.param("nickname") + "\"");
    });

    const Post form{"motto=hello+world%21&gender=2", false};
    const Fetched answer = fetch(url("m=User&a=set_account_info&nickname=Ann%20B&deviceid=d%2B1"), &form);

    ASSERT_EQ(CURLE_OK, answer.code);
    EXPECT_EQ(R"({"ret":0,"msg":"ok","nickname":"Ann B"})", answer.body);
    ASSERT_EQ(1u, seen.size());
    const WebApiRequest& request = seen[0];
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("/api.php", request.path);
    EXPECT_EQ("User", request.module());
    EXPECT_EQ("set_account_info", request.action());
    EXPECT_EQ("d+1", request.param("deviceid"));
    EXPECT_EQ("hello world!", request.param("motto"));  // from the form body
    EXPECT_EQ(2, request.intParam("gender", -1));
    EXPECT_EQ(-1, request.intParam("nickname", -1));   // not a number
    EXPECT_EQ(7, request.intParam("missing", 7));
    EXPECT_FALSE(request.has("missing"));
    EXPECT_EQ("yes", request.header("x-zerva-test"));
    EXPECT_EQ("motto=hello+world%21&gender=2", request.body);
}

TEST_F(WebApiTestServerTest, HandlerSeesMultipartFieldsAndFiles) {
    api.handle("User", "upload_head", [](const WebApiRequest&) { return WebApiReply::ok(); });

    const Post upload{"", true};
    ASSERT_EQ(CURLE_OK, fetch(url("m=User&a=upload_head"), &upload).code);

    const auto requests = api.requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("tok 1", requests[0].param("logintoken"));
    ASSERT_EQ(2u, requests[0].parts.size());
    const webapitest::FormPart* file = requests[0].part("image_data");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ("head.png", file->filename);
    EXPECT_EQ("image/png", file->contentType);
    EXPECT_EQ(std::string("\x89PNG\r\n\0--x", 11), file->data);
    EXPECT_EQ(0u, requests[0].form.count("image_data"));  // files are parts only
}

TEST_F(WebApiTestServerTest, HandlerPagesByQueryValue) {
    const std::vector<std::string> games = {"g1", "g2", "g3", "g4", "g5"};
    api.handle("Game", "list", [&](const WebApiRequest& request) {
        const long long size = request.intParam("page_size", 2);
        const long long page = request.intParam("page", 1);
        std::string list;
        for (long long i = (page - 1) * size; i >= 0 && i < page * size && i < static_cast<long long>(games.size());
             ++i) {
            list += (list.empty() ? "\"" : ",\"") + games[static_cast<size_t>(i)] + "\"";
        }
        return WebApiReply::ok("\"list\":[" + list + "]");
    });

    const struct {
        const char* query;
        const char* list;
    } pages[] = {
        {"page=1", R"(["g1","g2"])"},
        {"page=2", R"(["g3","g4"])"},
        {"page=3", R"(["g5"])"},
        {"page=4", "[]"},
        {"page=1&page_size=4", R"(["g1","g2","g3","g4"])"},
    };
    for (const auto& page : pages) {
        const Fetched answer = fetch(url(std::string("m=Game&a=list&") + page.query));
        EXPECT_EQ(std::string(R"({"ret":0,"msg":"ok","list":)") + page.list + "}", answer.body) << page.query;
    }
}

TEST_F(WebApiTestServerTest, RepliesFailPerCallAsScripted) {
    const struct {
        const char* name;
        WebApiReply reply;
        CURLcode code;
        long status;
        std::string body;
    } cases[] = {
        {"status", WebApiReply::withStatus(503, "busy"), CURLE_OK, 503, "busy"},
        {"malformed", WebApiReply::malformed(), CURLE_OK, 200, WebApiTestServer::malformed()},
        {"dropped", WebApiReply::dropped(), CURLE_GOT_NOTHING, 0, ""},
        {"failure", WebApiReply::failure(-107, "wrong \"password\""), CURLE_OK, 200,
         R"({"ret":-107,"msg":"wrong \"password\""})"},
    };
    for (const auto& c : cases) {
        api.handle("Case", c.name, [reply = c.reply](const WebApiRequest&) { return reply; });
        const Fetched answer = fetch(url(std::string("m=Case&a=") + c.name));
        EXPECT_EQ(c.code, answer.code) << c.name;
        EXPECT_EQ(c.status, answer.status) << c.name;
        EXPECT_EQ(c.body, answer.body) << c.name;
    }
    // Only the pair that was scripted fails: the others still answer.
    api.answer("Case", "fine", WebApiTestServer::success());
    EXPECT_EQ(200, fetch(url("m=Case&a=fine")).status);
}

TEST_F(WebApiTestServerTest, DelayedReplyWaitsBeforeAnswering) {
    api.answer("Slow", "call", WebApiReply::ok().delayed(300));
    api.answer("Fast", "call", WebApiReply::ok());

    const Fetched slow = fetch(url("m=Slow&a=call"));
    EXPECT_EQ(CURLE_OK, slow.code);
    EXPECT_GE(slow.elapsedMs, 300);
    EXPECT_EQ(WebApiTestServer::success(), slow.body);
}

TEST_F(WebApiTestServerTest, QueuedAnswersComeBeforeTheStandingReply) {
    std::atomic<int> handled{0};
    api.handle("User", "get_user_info", [&](const WebApiRequest&) {
        ++handled;
        return WebApiReply::ok("\"from\":\"handler\"");
    });
    api.answerOnce("User", "get_user_info", WebApiReply::dropped());
    api.answerOnce("User", "get_user_info", WebApiTestServer::loginExpired("again"));

    EXPECT_EQ(CURLE_GOT_NOTHING, fetch(url("m=User&a=get_user_info")).code);
    EXPECT_EQ(R"({"ret":-1024,"msg":"again"})", fetch(url("m=User&a=get_user_info")).body);
    EXPECT_EQ(R"({"ret":0,"msg":"ok","from":"handler"})", fetch(url("m=User&a=get_user_info")).body);
    EXPECT_EQ(1, handled.load());

    // The standing reply is the one set last: a fixed answer replaces the handler.
    api.answer("User", "get_user_info", WebApiTestServer::success("\"from\":\"answer\""));
    EXPECT_EQ(R"({"ret":0,"msg":"ok","from":"answer"})", fetch(url("m=User&a=get_user_info")).body);
    EXPECT_EQ(1, handled.load());
}

TEST_F(WebApiTestServerTest, UnscriptedCallsGetTheUnknownAnswerOrTheFallback) {
    EXPECT_EQ(R"({"ret":-1,"msg":"unknown call Nobody/knows"})", fetch(url("m=Nobody&a=knows")).body);
    api.handleUnknown([](const WebApiRequest& request) { return WebApiReply::failure(-2, request.module()); });
    EXPECT_EQ(R"({"ret":-2,"msg":"Nobody"})", fetch(url("m=Nobody&a=knows")).body);
}

TEST_F(WebApiTestServerTest, RecordsEveryRequestInArrivalOrder) {
    api.answer("A", "one", WebApiTestServer::success());
    const Post form{"page=2", false};
    fetch(url("m=A&a=one&k=v%20w"));
    fetch(url("m=A&a=two"), &form);
    fetch(url("m=A&a=one"));

    ASSERT_TRUE(api.waitForQueries(3, cocos2d::testing::kPatience));
    const auto requests = api.requests();
    ASSERT_EQ(3u, requests.size());
    const struct {
        const char* method;
        const char* query;
        const char* body;
    } expected[] = {{"GET", "m=A&a=one&k=v%20w", ""}, {"POST", "m=A&a=two", "page=2"}, {"GET", "m=A&a=one", ""}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].method, requests[i].method) << i;
        EXPECT_EQ("/api.php", requests[i].path) << i;
        EXPECT_EQ(expected[i].query, requests[i].query) << i;
        EXPECT_EQ(expected[i].body, requests[i].body) << i;
    }
    EXPECT_EQ("v w", requests[0].param("k"));
    EXPECT_EQ((std::vector<std::string>{"m=A&a=one&k=v%20w", "m=A&a=two", "m=A&a=one"}), api.queries());
}

TEST(WebApiTestServerTls, AnswersOverHttpsForClientsThatTrustItsCa) {
    WebApiTestServer api(WebApiTestServer::Transport::Tls);
    ASSERT_TRUE(api.start());
    api.answer("User", "login", WebApiTestServer::success("\"account_id\":\"7\""));
    ASSERT_EQ(0u, api.baseUrl().rfind("https://127.0.0.1:", 0));

    const Fetched trusted = fetch(api.baseUrl() + "/api.php?m=User&a=login", nullptr, api.caFile());
    EXPECT_EQ(CURLE_OK, trusted.code);
    EXPECT_EQ(R"({"ret":0,"msg":"ok","account_id":"7"})", trusted.body);

    const Fetched untrusted = fetch(api.baseUrl() + "/api.php?m=User&a=login");
    EXPECT_NE(CURLE_OK, untrusted.code);
}

} // namespace
