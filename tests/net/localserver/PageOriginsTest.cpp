// Only the service's own pages give the local page server orders: a page of
// any other site in the user's browser or in the client's own web view
// reaches the port as well, and is told apart by what the browser says
// about it, or by the web view's mark of the page behind the request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogLines.h"
#include "ServerFixture.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "core/CoreSettings.h"
#include "net/localserver/PageOrigins.h"
#include "net/localserver/WechatLoginState.h"
#include "ui/UIWebView.h"

namespace {

// The hosts of a deployment: two page hosts (one on its own port), the
// demo's media server on this machine, an identity host and the WeChat
// sign-in page.
void listServiceHosts() {
    CoreSettings::setWebPageHosts({"pages.zerva.test", "static.zerva.test:8443", "127.0.0.1:5555", "[::1]:5555"});
    CoreSettings::setWebIdentityHosts({"id.zerva.test"});
    ASSERT_TRUE(CoreSettings::setWechatLoginUrl("https://login.zerva.test/wechat/qr"));
}

TEST(PageOrigins, OnlyTheListedHostsOfTheServiceArePagesOfIt) {
    listServiceHosts();
    const struct {
        const char* address;
        bool service;
    } cases[] = {
        {"https://pages.zerva.test", true},
        {"https://PAGES.Zerva.Test:443/deep/page.html?x=1#top", true},
        {"https://static.zerva.test:8443/p", true},
        {"https://static.zerva.test/p", false},            // the entry names its port
        {"https://id.zerva.test/vip", true},                // identity hosts are the service's
        {"https://login.zerva.test", true},                 // the WeChat sign-in page reports here
        {"http://127.0.0.1:5555/pages/activity.html", true}, // the demo's media server
        {"http://[::1]:5555", true},
        {"http://127.0.0.1:5556", false},
        {"http://localhost:5555", false},                   // not the name it is listed by
        {"http://pages.zerva.test", false},                 // a plain page off this machine
        {"http://id.zerva.test", false},
        {"https://pages.zerva.test.attacker.example", false},
        {"https://attacker.example", false},
        {"https://pages.zerva.test@attacker.example/", false},
        {"https://attacker.example/?https://pages.zerva.test", false},
        {"https://pages.zerva.test:99999", false},
        {"null", false},
        {"file:///home/user/page.html", false},
        {"chrome-extension://abcdef", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageOrigins::isServicePage(c.address), c.service) << c.address;
    }
    CoreSettings::setWebPageHosts({});
    CoreSettings::setWebIdentityHosts({});
    EXPECT_FALSE(PageOrigins::isServicePage("https://pages.zerva.test"));
    EXPECT_FALSE(PageOrigins::isServicePage("http://127.0.0.1:5555/"));
}

class PageOrderTest : public LocalServerTest {
protected:
    void SetUp() override {
        listServiceHosts();
        LocalServerTest::SetUp();
    }
    void TearDown() override {
        LocalServerTest::TearDown();
        CoreSettings::setWebPageHosts({});
        CoreSettings::setWebIdentityHosts({});
    }

    HttpAnswer requestWith(const std::string& target, const std::string& headers) {
        HttpAnswer answer = sendRaw(port, "GET " + target + " HTTP/1.1\r\nHost: " + ourHost(port) + "\r\n" + headers +
                                              "Connection: close\r\n\r\n");
        pump->frames(2);
        return answer;
    }
};

TEST_F(PageOrderTest, OrdersFromForeignPagesAreRefusedAndThoseOfTheServicesPagesRun) {
    // The web view's mark: its key, the page's origin, and the hop that
    // redirected the request here.
    const std::string key = cocos2d::experimental::ui::WebView::pageMarkKey();
    auto mark = [&](const std::string& rest) { return "Zerva-Page: " + key + " " + rest + "\r\n"; };
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    const struct {
        std::string headers;
        bool runs;
    } cases[] = {
        // A browser's word that no page asks (the address bar).
        {"Sec-Fetch-Site: none\r\n", true},
        {"Origin: https://pages.zerva.test\r\n", true},
        {"Origin: http://127.0.0.1:5555\r\nSec-Fetch-Site: same-site\r\n", true},
        {"Referer: https://pages.zerva.test/games/7.html?port=1\r\n", true},
        {"Origin: https://pages.zerva.test\r\nReferer: https://attacker.example/\r\n", true}, // the Origin decides
        {"Origin: https://attacker.example\r\n", false},
        {"Origin: https://attacker.example\r\nReferer: https://pages.zerva.test/\r\n", false},
        {"Origin: null\r\n", false},
        {"Referer: https://attacker.example/cat.html\r\n", false},
        {"Referer: http://pages.zerva.test/\r\n", false},
        // A page that hides itself (referrerpolicy="no-referrer") in a browser that still says where it is.
        {"Sec-Fetch-Site: cross-site\r\n", false},
        {"Sec-Fetch-Site: same-site\r\n", false},
        // ... and in a web view that does not: no page named at all.
        {"", false},
        // The client's web view names the page, whatever the page stripped.
        {mark("http://127.0.0.1:5555"), true},
        {mark("https://pages.zerva.test"), true},
        {mark("https://pages.zerva.test") + "Referer: https://pages.zerva.test/a.html\r\n", true},
        {mark("http://localhost:5555"), false},
        {mark("https://attacker.example"), false},
        {mark("-"), false},
        // Its own navigation here names this server: the view judged where it came from.
        {mark(self), true},
        {mark("http://localhost:" + std::to_string(port)), true},
        {mark("https://127.0.0.1:" + std::to_string(port)), false},
        // Redirected here: the hop counts too.
        {mark("https://pages.zerva.test https://static.zerva.test:8443"), true},
        {mark("https://pages.zerva.test https://attacker.example"), false},
        {mark(self + " https://attacker.example"), false},
        // A foreign frame in a service page still names itself.
        {mark("https://pages.zerva.test") + "Origin: https://attacker.example\r\n", false},
        {mark("https://pages.zerva.test") + "Referer: https://attacker.example/\r\n", false},
        // Marks the view did not make.
        {"Zerva-Page: 0123456789abcdef0123456789abcdef https://pages.zerva.test\r\n", false},
        {"Zerva-Page: https://pages.zerva.test\r\n", false},
        {"Zerva-Page: " + key + "\r\n", false},
        {"Zerva-Page: \r\n", false},
        {mark("https://pages.zerva.test https://pages.zerva.test https://pages.zerva.test"), false},
        {"Zerva-Page: " + key + "  https://pages.zerva.test\r\n", false},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        const HttpAnswer answer = requestWith("/cb?action_page=12", c.headers);
        EXPECT_EQ(answer.status, c.runs ? 200 : 403);
        EXPECT_EQ(answer.body, c.runs ? "/cb?action_page=12" : "Forbidden");
        if (c.runs) ++expected;
        EXPECT_EQ(recorded.size(), expected);
    }
    // The root changes nothing: any page may see that the client is there.
    EXPECT_EQ(requestWith("/", "Origin: https://attacker.example\r\n").body, "Hello World!");
    // Nor does a foreign page's WeChat result get through.
    std::vector<std::string> signIns;
    auto* listener = cocos2d::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "wechat_qrcode_login", [&](cocos2d::EventCustom*) { signIns.push_back("event"); });
    const std::string state = WechatLoginState::getInstance().beginAttempt();
    const std::string result = "/cb?unionid=u1&openid=o1&state=" + state + "&code=0";
    EXPECT_EQ(requestWith(result, "Origin: https://attacker.example\r\n").status, 403);
    EXPECT_TRUE(signIns.empty());
    EXPECT_TRUE(WechatLoginState::getInstance().isPending());
    EXPECT_EQ(requestWith(result, "Origin: https://login.zerva.test\r\n").status, 200);
    EXPECT_EQ(signIns.size(), 1u);
    cocos2d::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

// Beside its mark the view lists every document of the page (WebKit does
// not say which frame asks): each must be one of the service's pages or of
// this server.
TEST_F(PageOrderTest, EveryDocumentTheViewListsMustBeTheServices) {
    const std::string key = cocos2d::experimental::ui::WebView::pageMarkKey();
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    auto marked = [&](const std::string& documents) {
        return "Zerva-Page: " + key + " https://pages.zerva.test\r\nZerva-Page-Documents: " + documents + "\r\n";
    };
    const struct {
        std::string headers;
        bool runs;
    } cases[] = {
        {marked(key + " https://pages.zerva.test"), true},
        {marked(key + " http://127.0.0.1:5555,https://pages.zerva.test"), true},
        {marked(key + " " + self + ",https://pages.zerva.test"), true},
        // A frame of another site, an opaque or unknown document, a port
        // the settings do not name.
        {marked(key + " https://attacker.example,https://pages.zerva.test"), false},
        {marked(key + " https://pages.zerva.test,-"), false},
        {marked(key + " https://pages.zerva.test,null"), false},
        {marked(key + " http://127.0.0.1:5556,https://pages.zerva.test"), false},
        // Lists the view did not make.
        {marked(key + " https://pages.zerva.test,"), false},
        {marked(key + " ,https://pages.zerva.test"), false},
        {marked(key + " "), false},
        {marked(key), false},
        {marked("0123456789abcdef0123456789abcdef https://pages.zerva.test"), false},
        {marked("https://pages.zerva.test"), false},
        {marked(key + " https://pages.zerva.test https://pages.zerva.test"), false},
        // The list names no page by itself: without the mark it is nobody's.
        {"Zerva-Page-Documents: " + key + " https://pages.zerva.test\r\n", false},
    };
    size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        const HttpAnswer answer = requestWith("/cb?action_page=12", c.headers);
        EXPECT_EQ(answer.status, c.runs ? 200 : 403);
        if (c.runs) ++expected;
        EXPECT_EQ(recorded.size(), expected);
    }
}

TEST_F(PageOrderTest, RefusalsAreLoggedWithoutThePagesAddressAndAFloodOfThemInAFewLines) {
    LogLines lines;
    const HttpAnswer first =
        requestWith("/cb?action_page=13", "Referer: https://attacker.example/steal?logintoken=SECRET-TOKEN\r\n");
    EXPECT_EQ(first.status, 403);
    const std::vector<std::string> logged = lines.containing("refused a request");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("https://attacker.example:443"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("SECRET-TOKEN"), std::string::npos) << logged[0];
    EXPECT_EQ(logged[0].find("steal"), std::string::npos) << logged[0];

    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(requestWith("/cb?action_page=13", "Origin: https://attacker.example\r\n").status, 403);
    }
    // One line a second at most, the held-back ones counted in it.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    EXPECT_LE(lines.containing("refused a request").size(), 2u + static_cast<size_t>(seconds.count()));
    EXPECT_EQ(server->stats().refusedRequests, 201u);
    EXPECT_TRUE(recorded.empty());
}

}  // namespace
