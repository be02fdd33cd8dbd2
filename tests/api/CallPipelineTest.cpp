// The web API call path: URLs byte for byte, the send through the HTTP
// client, the result handler's codes, the expired-login hook and the log.
#include "api/CallPipeline.h"
#include "api/records/calls_signin.h"
#include "apitest/records/test_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "api_support/WebApiTestSupport.h"
#include "core/MD5.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "net/HttpClient.h"
#include "webapi/WebApiTestServer.h"

namespace {

using namespace webapi_test;
using webapitest::WebApiTestServer;

// Set before any test runs, so no preference store ever opens in the real home.
const bool kScratchReady = !scratchRoot().empty();

// The session with a login-expired hook that also notes its thread and
// whether it ran before the call's callback.
class PipelineFixture : public WebApiFixture {
protected:
    // The base SetUp runs first, and the explicit HasFatalFailure check is needed because a failed
    // ASSERT inside it returns from that function only; without the check the hook would be
    // installed on a half-built fixture.
    void SetUp() override {
        ASSERT_TRUE(kScratchReady);
        WebApiFixture::SetUp();
        if (HasFatalFailure()) return;
        // The hook captures this and writes its notes into the fixture. expiredBeforeCallback is
        // the negation of callbackSeen at the moment the hook runs, so it says something about the
        // order only in a test whose own callback sets callbackSeen. Each further run overwrites
        // the thread and the order, while the messages pile up in expired.
        ptc::setLoginExpiredHandler([this](const std::string& msg) {
            expired.push_back(msg);
            expiredThread = std::this_thread::get_id();
            expiredBeforeCallback = !callbackSeen;
        });
    }

    // A request of the device-info call as the sign-in fills it.
    static ptc::get_device_info::request signInDeviceInfo() {
        // The module and action are set like any other key, since a request writes just the keys
        // that were set. The encoded values come out as plain "Windows" in the URL because that
        // word holds nothing to escape.
        ptc::get_device_info::request request;
        request.set_m(ptc::get_device_info::kModule);
        request.set_a(ptc::get_device_info::kAction);
        request.set_deviceid("dev-1");
        request.set_pid("zerva_test");
        request.set_ver(1207);
        request.set_model(UrlCodec::urlEncode("Windows"));
        request.set_product(UrlCodec::urlEncode("Windows"));
        request.set_type(UrlCodec::urlEncode("Windows"));
        request.set_gls(1);
        return request;
    }

    // A sign-in with account and password as the sign-in fills it: the name
    // without blanks, encoded; the password only as its digest.
    static ptc::user_login::request signInWithPassword(const std::string& typedName, const std::string& typedPassword) {
        // Takes its text by value, so the caller's string stays as typed. It removes the blank
        // character alone; tabs and line feeds would stay.
        auto withoutBlanks = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        ptc::user_login::request request;
        request.set_m("User");
        request.set_a("login");
        request.set_deviceid("dev-1");
        request.set_pid("zerva_test");
        request.set_version(1207);
        request.set_type("Windows");
        // Blanks go before the encoding, otherwise they would already have become escapes: "us
        // er&x" turns into "user&x" and then "user%26x". The password is stripped before hashing
        // too, so "pass word" and "password" give the same digest, and hex digits need no
        // encoding.
        request.set_username(UrlCodec::urlEncode(withoutBlanks(typedName)));
        request.set_password(MD5::hexDigest(withoutBlanks(typedPassword)));
        request.set_ver(1207);
        return request;
    }

    std::thread::id expiredThread;
    bool expiredBeforeCallback = false;
    bool callbackSeen = false;  // set by the tests that check the order
};

// ------------------------------------------------------------------ URLs

using WebApiUrl = PipelineFixture;

// Whether a key is written depends on its having been set, not on its value: -1 and the empty text
// both appear, while an untouched key is left out, even m. A request with nothing set is the bare
// base address.
TEST_F(WebApiUrl, WritesSetKeysInDeclarationOrderOnly) {
    EXPECT_EQ(base(), ptc::get_device_info::request().url());

    const ptc::get_device_info::request request = signInDeviceInfo();
    const std::string expected =
        base() + "m=User&a=get_device_info&deviceid=dev-1&pid=zerva_test&ver=1207&model=Windows"
                 "&product=Windows&type=Windows&gls=1";
    EXPECT_EQ(expected, request.url());
    // The overload with an argument replaces what the string held, and also returns the URL;
    // appending would leave "old" at the front.
    std::string out = "old";
    EXPECT_EQ(expected, request.url(out));
    EXPECT_EQ(expected, out);

    ptc::user_login::request noModule;
    noModule.set_a("login");
    noModule.set_version(-1);
    noModule.set_username("");
    EXPECT_EQ(base() + "a=login&version=-1&username=", noModule.url());
}

// The two unionid keys are set last here but stand before username in the URL, so the order of the
// setter calls has no influence on the query.
TEST_F(WebApiUrl, SignInWithPasswordSendsTheDigestInKeyOrder) {
    ptc::user_login::request request = signInWithPassword("us er&x", "pass word");
    request.set_unionid("u1");
    request.set_unionid_type("website");
    EXPECT_EQ(base() + "m=User&a=login&deviceid=dev-1&pid=zerva_test&version=1207&type=Windows&unionid=u1"
                       "&unionid_type=website&username=user%26x&password=5f933566e6a228758725650790720349"
                       "&ver=1207",
              request.url());
}

// Three text keys show three rules. "free" escapes everything special, so "=" becomes %3D and "/"
// becomes %2F. "stored" expects text that may already be encoded: %41, "=" and "+" stay, but a
// blank, "&", "#" and the percent sign of "%zz", which starts no valid escape, are escaped.
// "exact" goes out untouched, so its "&z" reads as a further key and the caller must encode such a
// value first.
TEST_F(WebApiUrl, TextKeysFollowTheirEncodingRule) {
    ptc::probe_encoding::request request;
    request.set_free("a b&c=d/\xe4\xb8\xad");
    request.set_stored("a b&c=d#e%zz%41+\xe4\xb8\xad");
    request.set_exact("x y&z");
    // Lies outside the 32-bit range, so a narrowing anywhere on the way to the URL would change
    // the digits.
    request.set_big(-5000000000LL);
    request.set_small(-1);
    EXPECT_EQ(base() + "free=a%20b%26c%3Dd%2F%E4%B8%AD&stored=a%20b%26c=d%23e%25zz%41+%E4%B8%AD"
                       "&exact=x y&z&big=-5000000000&small=-1",
              request.url());
}

TEST(QueryGuard, KeepsWhatCallersStoreLegitimatelyAndLetsNoValueAddAKey) {
    const std::string legitimate[] = {
        "12345", "zerva_test", "5f933566e6a228758725650790720349", "Windows", "-1", "a.b-c~d_e",
        UrlCodec::urlEncode("name with spaces & = # % \xe4\xb8\xad"),
        UrlCodec::urlEncode(R"({"game_id":12,"url":"http://x/?a=1&b=2"})"), "abc=", "a+b", "%7B%22%7D",
        "{\"a\":[1,2]}",
    };
    // The guard has to leave these values byte for byte as they are. Escaping an already encoded
    // value again would turn %22 into %2522, and the server would decode it to the wrong text.
    for (const std::string& value : legitimate) EXPECT_EQ(value, ptc::call::guardQueryValue(value)) << value;

    // The last value is built with an explicit length of 8, because a plain literal would end at
    // its NUL byte. "100%", "%%41" and "%4" contain percent signs that are not followed by two hex
    // digits.
    const std::string hostile[] = {"1&logintoken=stolen", "x#fragment", "a b", "line\r\nHost: evil",
                                   "100%", "%%41", "%4", "\x7f\x01", std::string("nul\0byte", 8)};
    for (const std::string& value : hostile) {
        const std::string guarded = ptc::call::guardQueryValue(value);
        // An "&" would begin another key, "#" would end the query, and a blank or line break would
        // cut the request line. The loop below widens this to printable ASCII, 0x21 to 0x7E.
        EXPECT_EQ(std::string::npos, guarded.find_first_of("&# \r\n")) << guarded;
        for (unsigned char byte : guarded) EXPECT_TRUE(byte > 0x20 && byte < 0x7F) << guarded;
        // The server decodes the same value as it would have before.
        EXPECT_EQ(UrlCodec::urlDecode(value), UrlCodec::urlDecode(guarded)) << guarded;
    }
}

TEST(CallShapes, SharedAnswersAndAddressOnlyCalls) {
    // These two are checked by the compiler, so a call that loses its shared answer type stops the
    // build instead of failing at run time.
    static_assert(std::is_same<ptc::probe_encoding::response, ptc::ret_msg_response>::value, "shared answer");
    static_assert(std::is_same<ptc::probe_same_answer::response, ptc::user_login::response>::value,
                  "answer of another call");
    EXPECT_STREQ("Test", ptc::probe_any_action::kModule);
    EXPECT_STREQ("User", ptc::user_login::kModule);
    EXPECT_STREQ("login", ptc::user_login::kAction);

    // A declared default can be read without counting as set: page() gives 1 while has_page() is
    // false, which also keeps the key out of a URL.
    ptc::probe_any_action::request page;
    EXPECT_EQ(1, page.page());
    EXPECT_FALSE(page.has_page());
    ptc::probe_any_action::response answer;
    EXPECT_DOUBLE_EQ(0.5, answer.rate());
    EXPECT_EQ("none", answer.label());
    // The text sets ret alone, yet the printed form holds the defaults of label, msg and rate as
    // well. The keys come out in byte order and the text ends with a line feed.
    ASSERT_TRUE(answer.parse(R"({"ret":0})"));
    EXPECT_EQ(R"({"label":"none","msg":"","rate":0.5,"ret":0})" "\n", answer.toJsonString());

    ptc::probe_address_only::request address;
    address.set_m("Test");
    // Cuts off the address up to the question mark, leaving just the query. Without a question
    // mark, npos + 1 wraps to 0 and the whole address is compared, which fails the check.
    EXPECT_EQ("m=Test", address.url().substr(address.url().find('?') + 1));
}

// ------------------------------------------------------- calls end to end

using WebApiCall = PipelineFixture;

TEST_F(WebApiCall, DeviceInfoRunsEndToEndWithTheCommonKeysAppended) {
    // Several types are crossed on purpose: the id is text and is read as the number 42, while the
    // type 3 and the list element 1 are numbers and are read as text.
    api.answer("User", "get_device_info",
               WebApiTestServer::success(R"("user_info":{"id":"42","gls":{"host":"10.0.0.5","port":7001},)"
                                         R"("device_info":{"id":9,"type":3},"h264_whitelist":["a",1]})"));
    const auto outcome = run<ptc::get_device_info::response>(signInDeviceInfo());

    // The common keys are added when the call is sent: the server sees them at the end of the
    // query, although url() of the same request does not write them.
    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=User&a=get_device_info&deviceid=dev-1&pid=zerva_test&ver=1207&model=Windows&product=Windows"
              "&type=Windows&gls=1" + commonSuffix(),
              api.queries()[0]);
    EXPECT_EQ(0, outcome.code);
    EXPECT_EQ(std::this_thread::get_id(), outcome.thread);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(0, outcome.response->ret());
    EXPECT_EQ(42, outcome.response->user_info().id());
    EXPECT_EQ("10.0.0.5", outcome.response->user_info().gls().host());
    EXPECT_EQ(7001, outcome.response->user_info().gls().port());
    EXPECT_EQ("3", outcome.response->user_info().device_info().type());
    EXPECT_EQ((std::vector<std::string>{"a", "1"}), outcome.response->user_info().h264_whitelist());
    EXPECT_TRUE(expired.empty());
}

TEST_F(WebApiCall, SignInRunsEndToEndAndNoSecretReachesTheLog) {
    // Capturing begins before the call is sent, so that the lines about the request are examined
    // as well as those about the result.
    LogCapture log;
    api.answer("User", "login",
               WebApiTestServer::success(R"("account_id":77,"user_info":{"id":77,)"
                                         R"("device_info":{"login_token":"tok-SECRET-1"}})"));
    const ptc::user_login::request request = signInWithPassword("someone", "hunter2");
    const auto outcome = run<ptc::user_login::response>(request);

    ASSERT_EQ(1u, api.queries().size());
    EXPECT_EQ("m=User&a=login&deviceid=dev-1&pid=zerva_test&version=1207&type=Windows&username=someone"
              "&password=" + MD5::hexDigest("hunter2") + "&ver=1207" + commonSuffix(),
              api.queries()[0]);
    ASSERT_EQ(0, outcome.code);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ("77", outcome.response->account_id());
    EXPECT_EQ("tok-SECRET-1", outcome.response->user_info().device_info().login_token());

    bool resultLogged = false;
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(std::string::npos, line.find("tok-SECRET-1")) << line;
        EXPECT_EQ(std::string::npos, line.find(MD5::hexDigest("hunter2"))) << line;
        // rfind with position 0 is a starts-with test. For this call the result line must hold the
        // code alone, without the body that carries the token. The flag makes sure such a line
        // exists, since an empty log would pass the checks in the loop.
        if (line.rfind("HTTPGETRESULT:", 0) == 0) {
            EXPECT_EQ("HTTPGETRESULT:0", line);
            resultLogged = true;
        }
    }
    EXPECT_TRUE(resultLogged);
}

TEST_F(WebApiCall, OrdinaryAnswersAreLoggedWithTheirBody) {
    LogCapture log;
    api.answer("User", "get_device_info", R"({"ret":0})");
    run<ptc::get_device_info::response>(signInDeviceInfo());
    bool found = false;
    // The counterpart of the sign-in's result line: here the code is followed by a comma and the
    // unchanged body.
    for (const std::string& line : log.lines()) found = found || line == R"(HTTPGETRESULT:0, {"ret":0})";
    EXPECT_TRUE(found);
}

TEST_F(WebApiCall, BodiesThatDoNotDecodeGiveMinusFiveWithoutAResponse) {
    // The bodies fail at different depths: no JSON at all, a root that is not an object, a ret its
    // reader cannot take, and members of the wrong kind inside user_info. The last one carries the
    // expired-login code -1024 but does not decode, so the hook must stay silent.
    const std::string bodies[] = {
        "", WebApiTestServer::malformed(), "[1,2]", "123", "null", "\"text\"",
        R"({"ret":1.5})", R"({"ret":[]})", R"({"ret":0,"user_info":"x"})", R"({"ret":0,"user_info":{"gls":5}})",
        R"({"ret":0,"user_info":{"id":{}}})", R"({"ret":0,"user_info":{"h265_whitelist":7}})",
        R"({"ret":-1024,"msg":"m","user_info":[]})",
    };
    for (const std::string& body : bodies) {
        // One reply is queued per round, so every call meets the body it is checked against.
        api.answerOnce("User", "get_device_info", body);
        const auto outcome = run<ptc::get_device_info::response>(signInDeviceInfo());
        EXPECT_EQ(-5, outcome.code) << body;
        EXPECT_EQ(body, outcome.body);
        EXPECT_FALSE(outcome.response) << body;
    }
    EXPECT_TRUE(expired.empty());
}

TEST_F(WebApiCall, TolerantAnswersStillDecode) {
    // Two single replies are queued and used up in order by the two runs below.
    api.answerOnce("User", "get_device_info", "{}");
    api.answerOnce("User", "get_device_info", R"({"ret":"7","msg":12})");
    const auto empty = run<ptc::get_device_info::response>(signInDeviceInfo());
    ASSERT_EQ(0, empty.code);
    ASSERT_TRUE(empty.response);
    // The call's code is 0 because the body decoded, while ret keeps its default of -1. A caller
    // therefore has to look at both numbers.
    EXPECT_EQ(-1, empty.response->ret());
    EXPECT_FALSE(empty.response->has_ret());
    EXPECT_FALSE(empty.response->has_user_info());
    const auto text = run<ptc::get_device_info::response>(signInDeviceInfo());
    ASSERT_TRUE(text.response);
    EXPECT_EQ(7, text.response->ret());
    EXPECT_EQ("12", text.response->msg());
}

TEST_F(WebApiCall, ExpiredLoginRunsTheHookBeforeTheCallback) {
    api.answer("User", "login", WebApiTestServer::loginExpired("please sign in again"));
    ptc::user_login::request request;
    request.set_m("User");
    request.set_a("login");
    Outcome<ptc::user_login::response> outcome;
    // Sent directly instead of through run(), so that this callback can set callbackSeen before
    // handing its arguments on to the outcome; the hook's note about the order depends on that.
    ptc::user_login::send(request, [&](int code, const std::string& body, ptc::user_login::response* answer) {
        callbackSeen = true;
        outcome.callback()(code, body, answer);
    }, HTTP_REQUEST_TIMEOUT);
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));

    ASSERT_EQ(1u, expired.size());
    EXPECT_EQ("please sign in again", expired[0]);
    EXPECT_TRUE(expiredBeforeCallback);
    EXPECT_EQ(std::this_thread::get_id(), expiredThread);
    // An expired login is still a completed call: the code stays 0, the response is delivered, and
    // -1024 is found in ret.
    EXPECT_EQ(0, outcome.code);
    ASSERT_TRUE(outcome.response);
    EXPECT_EQ(-1024, outcome.response->ret());

    // A second such answer runs the hook again; "-1024" as text counts too.
    api.answer("User", "login", R"({"ret":"-1024","msg":"again"})");
    // callbackSeen is still true from the first call, so the hook now notes false for the order.
    // That is why the order is checked before this second run.
    run<ptc::user_login::response>(request);
    ASSERT_EQ(2u, expired.size());
    EXPECT_EQ("again", expired[1]);
}

TEST_F(WebApiCall, ATransferFailureGivesTheLibrarysCodeAndNoResponse) {
    // Stopping the server leaves its port without a listener. The transfer's own code is passed on
    // as it is, distinct from the -5 of a body that does not decode.
    api.stop();
    const auto outcome = run<ptc::get_device_info::response>(signInDeviceInfo());
    EXPECT_EQ(7, outcome.code);  // connection refused
    EXPECT_FALSE(outcome.response);
    EXPECT_TRUE(expired.empty());
}

TEST_F(WebApiCall, APlainHttpAddressOffThisMachineIsNeverSent) {
    // The address of the test server under a name that is not this machine's.
    const std::string local = api.baseUrl();
    // The last colon is the one before the port, so the port is kept and just the host changes.
    // The new name begins with the loopback address's digits, so a check that compared a mere
    // prefix would take it for this machine.
    UserProfile::getInstance()->setOptionWebURL("http://127.0.0.1.example" + local.substr(local.rfind(':')));
    const auto outcome = run<ptc::get_device_info::response>(signInDeviceInfo());
    EXPECT_EQ(ptc::call::kInsecureAddress, outcome.code);
    EXPECT_FALSE(outcome.response);
    // The code alone could also come from a failed transfer; the empty list adds that no request
    // reached the test server.
    EXPECT_TRUE(api.queries().empty());
}

TEST_F(WebApiCall, TheMemberSenderAndAnEmptyCallbackAreSafe) {
    api.answer("Test", "encoding", WebApiTestServer::loginExpired("gone"));
    ptc::probe_encoding::request request;
    request.set_m("Test");
    request.set_a("encoding");
    Outcome<ptc::ret_msg_response> outcome;
    // The request's own send must behave like the static one used below, with the hook and the
    // callback both run.
    request.send(outcome.callback(), HTTP_REQUEST_TIMEOUT);
    ASSERT_TRUE(pumpUntil([&] { return outcome.called; }));
    EXPECT_EQ(-1024, outcome.response->ret());

    // Without a callback the answer is still handled (the hook runs) and nothing breaks.
    ptc::probe_encoding::send(request, nullptr, HTTP_REQUEST_TIMEOUT);
    // With no callback to wait for, the growing list of hook messages is the one sign that the
    // answer was handled. The first entry came from the member send above.
    ASSERT_TRUE(pumpUntil([&] { return expired.size() == 2; }));
}

}  // namespace
