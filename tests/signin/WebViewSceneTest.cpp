// The web page scene as the user meets it over the demo player's home page:
// the address its web view loads (the identity only for a listed https
// host), the demo's activity page from the local service drawn over the
// whole window, its keys and D-pad, the page's button that opens the
// recharge page through the client's own local HTTP server, the back key,
// the page hidden under another scene, the removal when a dialog enters,
// the router's dialogs that wait for the scene below, a page that fails
// (its words and retry, which loads it once it is there),
// a page of a host the settings do not list whose every way of ordering is
// refused, a page that takes memory without end, ended at the bound with
// the view's notice, and the browser panel where no web engine can run.
#include <algorithm>

#include "NavigationTestSupport.h"
#include "api_support/PageLoadFailures.h"
#include "testing/Patience.h"

#include "WebViewTestSupport.h"

#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "2d/CCSprite.h"
#include "chat/ChatMessageDialog.h"
#include "core/CoreSettings.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "http/TestFetch.h"
#include "net/localserver/HttpServerUtils.h"
#include "profile/ShareDialog.h"
#include "purchase/BuyVipDialog.h"
#include "recharge/RechargeScene.h"
#include "signin/GoAnyWhere.h"
#include "signin/HomePageScene.h"
#include "signin/WebViewLayer.h"
#include "signin/WebViewOpener.h"
#include "signin/WebViewScene.h"
#include "catalogue/GameListScene.h"
#include "speedtest/SpeedScene.h"
#include "settings/AgreementScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"
#include "ui/WebPageStack.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using namespace navigation_test;
using cocos2d::Director;
using cocos2d::experimental::ui::WebView;
using webviewtest::colour;
using webviewtest::pagePixel;

// The pages' web processes are bounded lower here than the client's 1 GB
// (before the suite's engine starts), so the case of a page that takes
// memory without end costs the machine less.
constexpr unsigned kTestMemoryBound = 512;
const bool kBounded = [] {
    WebView::setMemoryLimit(kTestMemoryBound);
    return true;
}();

TEST(WebPageAddress, KeysJoinTheUrlEncodedAndBeforeItsFragment) {
    WebViewLayer::Identity who;
    who.port = 4321;
    who.deviceId = "dev 1&x";
    who.loginToken = "tok/+=";
    who.accountId = 10001;
    who.channel = "zerva";
    using Keys = WebViewLayer::IdentityKeys;
    struct Case {
        const char* url;
        Keys keys;
        const char* address;
    };
    const Case cases[] = {
        {"https://act.zerva.test/a", Keys::Included,
         "https://act.zerva.test/a?port=4321&deviceid=dev%201%26x&logintoken=tok%2F%2B%3D&account_id=10001&pid=zerva"},
        {"https://act.zerva.test/a", Keys::Left, "https://act.zerva.test/a?port=4321&pid=zerva"},
        {"https://act.zerva.test/a?from=home", Keys::Left, "https://act.zerva.test/a?from=home&port=4321&pid=zerva"},
        {"https://act.zerva.test/a?", Keys::Left, "https://act.zerva.test/a?port=4321&pid=zerva"},
        {"https://act.zerva.test/a?x=1&", Keys::Left, "https://act.zerva.test/a?x=1&port=4321&pid=zerva"},
        {"https://act.zerva.test/a#top", Keys::Left, "https://act.zerva.test/a?port=4321&pid=zerva#top"},
        {"https://act.zerva.test/a?x=1#t?y", Keys::Left, "https://act.zerva.test/a?x=1&port=4321&pid=zerva#t?y"},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(WebViewLayer::pageAddress(one.url, who, one.keys), one.address) << one.url;
    }
    // A long address is not cut.
    const std::string longUrl = "https://act.zerva.test/" + std::string(2000, 'p');
    EXPECT_EQ(WebViewLayer::pageAddress(longUrl, who, Keys::Left), longUrl + "?port=4321&pid=zerva");
}

TEST(WebPageAddress, TheIdentityGoesOnlyToAListedHttpsHost) {
    CoreSettings::setWebIdentityHosts({"act.zerva.test"});
    const std::pair<const char*, bool> cases[] = {
        {"https://act.zerva.test/a", true},
        {"https://ACT.zerva.test:8443/a?x=1", true},
        {"http://act.zerva.test/a", false},
        {"https://act.zerva.test.evil.test/a", false},
        {"https://act.zerva.test@evil.test/a", false},
        {"https://evil.test/?act.zerva.test", false},
        {"https://zerva.test/", false},
    };
    for (const auto& one : cases) EXPECT_EQ(CoreSettings::isWebIdentityHost(one.first), one.second) << one.first;
    CoreSettings::setWebIdentityHosts({});
    EXPECT_FALSE(CoreSettings::isWebIdentityHost("https://act.zerva.test/a")) << "an empty list names nobody";
}

class WebPage : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(localServer.startThread());
    }
    void TearDown() override {
        WebView::setEngineEnabled(true);
        CoreSettings::setAgreementUrl("");
        localServer.shutdown();
        NavigationTest::TearDown();
    }

    WebViewScene* openPage(const std::string& url) {
        EXPECT_TRUE(route(18, "{\"url\":\"" + url + "\"}", 1));
        return top<WebViewScene>();
    }
    WebViewLayer* layer() const { return top<WebViewScene>() ? top<WebViewScene>()->getLayer() : nullptr; }
    WebView* view() const { return layer() ? layer()->getWebView() : nullptr; }
    std::string activityPage() const { return service.mediaUrl() + "/pages/activity.html"; }
    // The demo's activity page, loaded and drawn.
    WebView* openActivity() {
        if (!openPage(activityPage()) || !view()) return nullptr;
        if (!pumpUntil([&] { return layer()->isLoaded(); }, std::chrono::seconds(20))) return nullptr;
        if (!webviewtest::waitForPixel(pump, view(), 100, 100, colour("#E8B23A"))) return nullptr;
        return view();
    }

    // What one of the service's pages asks of the client through its local
    // server, as a browser sends it (the page's Origin).
    void pageAsks(const std::string& query) {
        testserver::FetchOptions options;
        options.headers.push_back("Origin: " + service.mediaUrl());
        const testserver::Fetched got =
            testserver::fetch("http://127.0.0.1:" + std::to_string(localServer.port()) + "/cb?" + query, options);
        EXPECT_EQ(got.status, 200) << query;
        pump.frames(3);
    }
    // The test page that orders the client in the ways named, from the
    // service's media server by the name given ("127.0.0.1", which the
    // settings list with its port, or "localhost", which they do not).
    std::string ordersPage(const char* host, const std::string& ways) {
        return "http://" + std::string(host) + ":" + std::to_string(service.media().port()) +
               "/pages/test/orders.html?ways=" + ways;
    }
    // The orders page's redirects, back to the local server.
    void redirectOrders() {
        const std::string server = "http://127.0.0.1:" + std::to_string(localServer.port());
        service.media().setReply("/away/img", testserver::HttpTestReply::redirect(302, server + "/cb?action_page=58"));
        service.media().setReply("/away/navigate",
                                 testserver::HttpTestReply::redirect(302, server + "/cb?action_page=19"));
    }
    size_t pageActionsRun() const {
        size_t count = 0;
        for (const std::string& line : log->lines()) count += line.find("page action ") != std::string::npos;
        return count;
    }

    std::string reportedAddresses() const {
        std::string all;
        for (const auto& report : requestsOf("record", "action_record")) {
            if (report.param("action_id") == "47") all += UrlCodec::urlDecode(report.param("action_content")) + "\n";
        }
        return all;
    }

    HttpServerUtils localServer;
};

TEST_F(WebPage, TheViewGetsTheIdentityOnlyForAListedHttpsHost) {
    ASSERT_NE(landOnHome(), nullptr);
    CoreSettings::setWebIdentityHosts({"act.zerva.test"});
    const std::string port = std::to_string(HttpServerUtils::listenerPort.load());
    // The token of this sign-in, as the service gave it.
    const std::string token = UserProfile::getInstance()->getAccountLoginToken();
    ASSERT_FALSE(token.empty());
    const std::string identity = "&deviceid=" + std::string(kDemoDevice) + "&logintoken=" + token +
                                 "&account_id=" + std::to_string(kDemoPlayer);
    struct Case {
        const char* url;
        std::string address;
    };
    const Case cases[] = {
        {"https://act.zerva.test/event", "https://act.zerva.test/event?port=" + port + identity + "&pid=zerva"},
        {"http://act.zerva.test/event", "http://act.zerva.test/event?port=" + port + "&pid=zerva"},
        {"https://other.test:8443/event?a=1", "https://other.test:8443/event?a=1&port=" + port + "&pid=zerva"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.url);
        ASSERT_NE(openPage(one.url), nullptr);
        ASSERT_NE(view(), nullptr) << "the page shows in the window, not in a browser";
        EXPECT_EQ(layer()->getAddress(), one.address);
        EXPECT_EQ(view()->getURL(), one.address);
        EXPECT_EQ(layer()->getPanel(), nullptr);
        backToHome();
    }
    EXPECT_TRUE(started.empty()) << "no browser starts";
    // The log and the usage report carry the address without the identity.
    EXPECT_TRUE(logged("url==https://act.zerva.test/event?port=" + port + "&pid=zerva"));
    ASSERT_TRUE(pumpUntil([&] { return reportedAddresses().find("other.test") != std::string::npos; }));
    EXPECT_NE(reportedAddresses().find("https://act.zerva.test/event?port=" + port + "&pid=zerva"), std::string::npos);
    EXPECT_EQ(reportedAddresses().find(token), std::string::npos);
    for (const std::string& line : log->lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(WebPage, TheActivityPageShowsOverTheWindowTakesTheKeysAndOpensTheRecharge) {
    ASSERT_NE(landOnHome(), nullptr);
    WebView* page = openActivity();
    ASSERT_NE(page, nullptr);
    // The whole design screen, the page at its size.
    EXPECT_EQ(page->getPageWidth(), 1920);
    EXPECT_EQ(page->getPageHeight(), 1080);
    EXPECT_TRUE(page->hasKeyboardFocus()) << "the page takes the keys once it has loaded";
    EXPECT_TRUE(webviewtest::near(pagePixel(page, 750, 650), colour("#1E8E3E"))) << "its button";
    EXPECT_EQ(webviewtest::evaluate(pump, page, "new URLSearchParams(location.search).get('port')"),
              std::to_string(HttpServerUtils::listenerPort.load()));

    // A key and the D-pad scroll it a line each.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    EXPECT_TRUE(pumpUntil([&] { return webviewtest::scrollY(pump, page) == 40; }));
    padKey(cocos2d::Controller::BUTTON_DPAD_DOWN);
    EXPECT_TRUE(pumpUntil([&] { return webviewtest::scrollY(pump, page) == 80; }));
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_HOME);
    EXPECT_TRUE(pumpUntil([&] { return webviewtest::scrollY(pump, page) == 0; }));

    // The page's button asks the local server for the recharge page.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(960, 1080 - 700));
    EXPECT_TRUE(pumpUntil([&] { return top<RechargeScene>() != nullptr; }, cocos2d::testing::kPatience));
    EXPECT_FALSE(page->isVisible()) << "covered, the page is hidden";
    EXPECT_FALSE(page->isEnabled());
}

TEST_F(WebPage, BackKeyAndCoveringPages) {
    ASSERT_NE(landOnHome(), nullptr);
    WebView* page = openActivity();
    ASSERT_NE(page, nullptr);
    // A page over it hides the view; coming back shows it, with the keys.
    EXPECT_TRUE(route(7, "", 1));
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(page->hasKeyboardFocus());
    Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_EQ(view(), page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(page->hasKeyboardFocus());
    EXPECT_TRUE(pumpUntil([&] { return webviewtest::evaluate(pump, page, "document.visibilityState") == "visible"; }));

    // Escape, then the gamepad's B on a second page, go back.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_NE(top<HomePageScene>(), nullptr);
    ASSERT_NE(openPage(activityPage()), nullptr);
    padKey(ZervaScene::kKeyB);
    pump.frames(2);
    EXPECT_NE(top<HomePageScene>(), nullptr);
}

TEST_F(WebPage, APageThatDoesNotLoadLeavesTheSceneEmptyAndTheBackKeyWorks) {
    ASSERT_NE(landOnHome(), nullptr);
    testserver::HttpTestServer tls(testserver::HttpTestServer::Transport::Tls);
    ASSERT_TRUE(tls.start());
    tls.setReply("/event", testserver::HttpTestReply::text(200, "<html><body style='background:red'></body></html>"));
    webapi_test::RefusedPort closed;
    ASSERT_GT(closed.port(), 0);
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/event";
    // A refused port, a certificate of nobody's authority, a scheme that
    // is not the web (which the router already refuses: opened here
    // directly).
    for (const std::string& url : {refused, tls.url("/event"), std::string("zerva://open")}) {
        SCOPED_TRACE(url);
        if (url.rfind("zerva:", 0) == 0) {
            WebViewOpener::getInstance()->open(url);
            ASSERT_TRUE(pumpUntil([&] { return top<WebViewScene>() != nullptr; }));
        } else {
            ASSERT_NE(openPage(url), nullptr);
        }
        // The load's end: the words that say the page did not come.
        ASSERT_TRUE(pumpUntil([&] { return layer()->getLoadFailure()->isShowing(); }, std::chrono::seconds(20)));
        EXPECT_FALSE(layer()->isLoaded());
        EXPECT_FALSE(view()->hasKeyboardFocus());
        EXPECT_FALSE(view()->getPageSprite()->isVisible()) << "nothing is drawn";
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        EXPECT_TRUE(pumpUntil([&] { return top<HomePageScene>() != nullptr; }));
    }
    EXPECT_EQ(tls.hits("/event"), 0);
}

TEST_F(WebPage, APageThatDoesNotLoadSaysSoAndItsRetryLoadsItOnceItIsThere) {
    ASSERT_NE(landOnHome(), nullptr);
    // The page's port refuses until its site starts there.
    webapi_test::RefusedPort refused;
    ASSERT_GT(refused.port(), 0);
    const int port = refused.port();
    ASSERT_NE(openPage("http://127.0.0.1:" + std::to_string(port) + "/event"), nullptr);
    PageLoadFailure* failure = layer()->getLoadFailure();
    ASSERT_TRUE(webapi_test::cameToLoadFailure(pump, failure, view())) << "the refused page";
    EXPECT_FALSE(layer()->isLoaded());

    // A tap while the page is still not there: the words go while it is
    // asked for again, and come again when that fails. The site takes the
    // retry's request and drops it once the case has looked.
    refused.release();
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start("127.0.0.1", port));
    testserver::HttpTestReply dropped = webapi_test::droppedReply();
    dropped.gate = "retried";
    site.setReply("/event", dropped);
    tapOn(failure->getRetryButton());
    ASSERT_TRUE(pumpUntil([&] { return site.hits("/event") == 1; })) << "the retry asks for the page";
    EXPECT_FALSE(failure->isShowing()) << "the words stay while the page is asked for again";
    site.openGate("retried");
    EXPECT_TRUE(webapi_test::cameToLoadFailure(pump, failure, view())) << "the second try";

    // Another page over it and back: the words and the keys stay.
    EXPECT_TRUE(route(7, "", 1));
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_TRUE(failure->isShowing());
    EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());

    // The page is there now: Enter on the retry shows it, and the page has the keys.
    site.setReply("/event", webapi_test::htmlPage("<html><body style='background:#C0392B'></body></html>"));
    const int asked = site.hits("/event");
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_TRUE(pumpUntil([&] { return layer()->isLoaded(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(webviewtest::waitForPixel(pump, view(), 100, 100, colour("#C0392B")));
    EXPECT_FALSE(failure->isShowing());
    EXPECT_TRUE(view()->hasKeyboardFocus());
    EXPECT_EQ(site.hits("/event"), asked + 1);
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] { return top<HomePageScene>() != nullptr; }));
    site.stop();
}

TEST_F(WebPage, WithoutAWebEngineThePageOpensInTheBrowserBesideAPanel) {
    ASSERT_NE(landOnHome(), nullptr);
    WebView::setEngineEnabled(false);
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
    WebViewLayer* page = layer();
    EXPECT_EQ(page->getWebView(), nullptr);
    ASSERT_NE(page->getPanel(), nullptr);
    EXPECT_EQ(page->getHostText()->getString(), "act.zerva.test");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].back(), page->getAddress());
    EXPECT_TRUE(page->isLoaded());
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getOpenAgainButton());
    EXPECT_TRUE(logged("the page opens in the browser: the web engine is turned off"));
    tapOn(page->getOpenAgainButton());
    EXPECT_EQ(started.size(), 2u) << "the button opens the page again";

    // A page over it hides the panel; coming back shows it, focused.
    EXPECT_TRUE(route(7, "", 1));
    EXPECT_FALSE(page->getPanel()->isVisible());
    Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_TRUE(page->getPanel()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getOpenAgainButton());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_NE(top<HomePageScene>(), nullptr);

    // A browser that cannot start: the panel says so, the page stays.
    System::setSpawner([](const std::vector<std::string>&) { return false; });
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
    EXPECT_FALSE(layer()->isLoaded());
    EXPECT_EQ(layer()->getStateText()->getString(), Utils::getString("webview_open_failed"));
}

TEST_F(WebPage, AnyDialogThatEntersRemovesThePage) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_NE(openPage(activityPage()), nullptr);
    auto* box = DialogMessage::create(nullptr);
    ASSERT_NE(box, nullptr);
    box->setMessage("a message");
    box->show();
    pump.frames(2);
    EXPECT_NE(top<HomePageScene>(), nullptr);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(messages().size(), 1u) << "the dialog itself stays";
}
// The router's dialogs and the video player, asked for while the page is
// shown: the page closes first and each opens once over the home page.
TEST_F(WebPage, RouterDialogsWaitForTheSceneBelowAndOpenOnce) {
    ASSERT_NE(landOnHome(), nullptr);
    struct Case {
        int action;
        const char* json;
        std::function<bool()> shown;
    };
    const Case cases[] = {
        {41, R"({"share_type":0,"share_title":"标题","share_url":"https://s.zerva.test/x"})",
         [this] {
             auto* share = findDialog<ShareDialog>();
             return share && share->getTitle() == "标题" && share->getParent() == top<HomePageScene>();
         }},
        {54, "", [this] { return findDialog<ChatMessageDialog>() != nullptr; }},
        {57, R"({"Vtype":2})", [this] { return findDialog<BuyVipDialog>() && findDialog<BuyVipDialog>()->hasNoInitialFocus(); }},
        {57, R"({"Vtype":1})", [this] { return findDialog<BuyVipDialog>() && !findDialog<BuyVipDialog>()->hasNoInitialFocus(); }},
        {42, "", [this] { return messages().size() == 1; }},
        {56, R"({"video_id":"801","video_type":"compete"})",
         [this] { return top<PlayGameShortVideoScene>() != nullptr; }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::to_string(one.action) + " " + one.json);
        ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
        GoAnyWhere(one.action, one.json);
        EXPECT_TRUE(pumpUntil([&] { return top<WebViewScene>() == nullptr && one.shown(); }));
        EXPECT_EQ(findDialog<ShareDialog>() != nullptr, one.action == 41);
        EXPECT_FALSE(ZervaScene::pendingShare || ZervaScene::pendingChatDialog || ZervaScene::pendingBuyVipDialog ||
                     ZervaScene::pendingVideo || ZervaScene::pendingYoumiNotSupported);
        // Once: the home page entering again opens nothing more.
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(2);
        backToHome();
        ASSERT_TRUE(route(7, "", 1));
        backToHome();
        EXPECT_EQ(findDialog<ShareDialog>(), nullptr);
        EXPECT_EQ(findDialog<ChatMessageDialog>(), nullptr);
        EXPECT_EQ(findDialog<BuyVipDialog>(), nullptr);
        EXPECT_TRUE(messages().empty());
    }
}

TEST_F(WebPage, APageActionThroughTheLocalServerRunsTheRouter) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
    // The page asks for the VIP dialog: the page gives way to it.
    pageAsks("action_page=57&Vtype=1");
    EXPECT_TRUE(pumpUntil([&] { return top<WebViewScene>() == nullptr && findDialog<BuyVipDialog>() != nullptr; }));
    EXPECT_FALSE(findDialog<BuyVipDialog>()->hasNoInitialFocus());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);

    // An exchange code from a page, redeemed through the router's request.
    pageAsks("action_page=51&code=ZERVAGIFT2026100");
    EXPECT_TRUE(pumpUntil([&] {
        for (const std::string& text : toasts()) {
            if (text.find("100 Z币已到账") != std::string::npos) return true;
        }
        return false;
    }));
    EXPECT_EQ(requestsOf("money", "use_card").size(), 1u);
    // An id without a branch, from a page.
    pageAsks("action_page=65");
    EXPECT_TRUE(pumpUntil([&] { return messages().size() == 1; }));
    EXPECT_EQ(webapi_test::messageOf(messages()[0]), Utils::getString("homepage_not_implement"));
}

// A page of a host the settings do not list, in the client's own web view,
// tries every way a page has to order the client, hiding itself as it
// does: none is obeyed. The same ways from a listed page are.
TEST_F(WebPage, APageOfAnUnlistedHostOrdersNothingWhateverWayItTries) {
    ASSERT_NE(landOnHome(), nullptr);
    redirectOrders();
    const std::string ways = "img,fetch,cors,img-redirect,frame,form,navigate,navigate-redirect";
    const std::string page = ordersPage("localhost", ways);
    ASSERT_NE(openPage(page), nullptr);
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(webviewtest::waitForScript(pump, view(), "document.title", "tried", std::chrono::seconds(20)));
    // The server refuses what reaches it: the four that are no navigation,
    // named by the view's mark or their Origin.
    ASSERT_TRUE(pumpUntil([&] { return localServer.stats().refusedRequests >= 4; }, std::chrono::seconds(10)));
    pump.frames(10);
    EXPECT_EQ(localServer.stats().refusedRequests, 4u) << "the view let a navigation through to be refused";
    EXPECT_EQ(pageActionsRun(), 0u);
    EXPECT_NE(top<WebViewScene>(), nullptr) << "no page opened over it";
    EXPECT_EQ(depth(), 2u);
    EXPECT_TRUE(started.empty()) << "no browser started";
    // While a navigation's load is on its way WebKit gives its address as
    // the page's, a refused redirect's target too, until the refusal ends
    // it: the address is read once no load is, and one that left stays.
    const bool stayed = pumpUntil(
        [&] { return !view()->isLoading() && view()->getCurrentURL().rfind("http://localhost:", 0) == 0; },
        std::chrono::seconds(20));
    EXPECT_TRUE(stayed) << "the page never left: " << view()->getCurrentURL();
    EXPECT_FALSE(logged("opens the hidden debug menu"));

    // From the listed host, each way is an order obeyed, including those
    // the view itself makes.
    const struct {
        const char* way;
        std::function<bool()> obeyed;
    } listed[] = {
        {"form", [this] { return top<RechargeScene>() != nullptr; }},
        {"navigate", [this] { return top<GameListScene>() != nullptr; }},
        {"navigate-redirect", [this] { return top<GameListScene>() != nullptr; }},
        {"img", [this] { return logged("opens the hidden debug menu"); }},
    };
    for (const auto& one : listed) {
        SCOPED_TRACE(one.way);
        backToHome();
        ASSERT_NE(openPage(ordersPage("127.0.0.1", one.way)), nullptr);
        EXPECT_TRUE(pumpUntil(one.obeyed, std::chrono::seconds(15)));
    }
}

// The pages in the director's stack that hold a web view.
size_t standingWebPages() {
    size_t count = 0;
    for (auto* page : Director::getInstance()->getSceneStack()) count += web_page_stack::holdsWebView(page);
    return count;
}

// The agreement asked for by one of the service's pages twenty times: each
// opens over the last, but at most two stand with their web processes; the
// back key goes through those to the home page, and their processes end.
TEST_F(WebPage, WebPagesOpenedAgainAndAgainStayBoundedAndEndWithTheirPages) {
    ASSERT_NE(landOnHome(), nullptr);
    // The service's agreement page, as its settings name it.
    ASSERT_TRUE(CoreSettings::setAgreementUrl(service.agreementUrl()));
    constexpr size_t kBound = web_page_stack::kMaxStanding;
    AgreementScene* previous = nullptr;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        pageAsks("action_page=32");
        ASSERT_TRUE(pumpUntil([&] { return top<AgreementScene>() && top<AgreementScene>() != previous; }));
        previous = top<AgreementScene>();
        ASSERT_TRUE(pumpUntil([&] { return previous->getWebView()->getFrameCount() > 0; }, std::chrono::seconds(20)))
            << "the agreement shows";
        ASSERT_LE(standingWebPages(), kBound);
        EXPECT_TRUE(pumpUntil([&] { return webviewtest::pageProcesses().size() <= kBound; },
                              cocos2d::testing::kPatience))
            << webviewtest::pageProcesses().size() << " page processes";
    }
    EXPECT_EQ(depth(), 1 + kBound) << "the home page and the last two";
    for (size_t i = 0; i < kBound; ++i) {
        stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
        pump.frames(2);
    }
    EXPECT_TRUE(pumpUntil([&] { return top<HomePageScene>() != nullptr; }));
    EXPECT_EQ(standingWebPages(), 0u);
    EXPECT_TRUE(pumpUntil([] { return webviewtest::pageProcesses().empty(); }, cocos2d::testing::kPatience))
        << webviewtest::pageProcesses().size() << " page processes stay";
}

// The browser addresses the client was asked to open (action 34).
std::vector<std::string> openedInBrowser(const std::vector<std::vector<std::string>>& started) {
    std::vector<std::string> addresses;
    for (const auto& argv : started) {
        if (!argv.empty()) addresses.push_back(argv.back());
    }
    return addresses;
}

// One of the service's test pages served from another port of the media
// server's host, which the settings do not list: a stranger's page, which
// WebKit still keeps in the process of the listed ones (the same site).
class ElsewhereWebPage : public WebPage {
protected:
    void SetUp() override {
        WebPage::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(elsewhere.start());
        for (const char* path : {"/pages/test/leave.html", "/pages/test/framed.html"}) {
            const testserver::Fetched page = testserver::fetch(service.mediaUrl() + path);
            ASSERT_EQ(page.status, 200) << path;
            testserver::HttpTestReply reply = testserver::HttpTestReply::text(200, page.body);
            reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
            elsewhere.setReply(path, reply);
        }
    }
    void TearDown() override {
        elsewhere.stop();
        WebPage::TearDown();
    }
    // The page that orders the browser opened, by the host given, with
    // the query's rest; the web page scene adds the local server's port,
    // which a frame's address must carry itself.
    std::string leavePage(const std::string& base, const std::string& query = std::string()) const {
        return base + "/pages/test/leave.html" + (query.empty() ? "" : "?" + query);
    }
    std::string leaveFrame(const std::string& base, const std::string& name) const {
        return leavePage(base, "port=" + std::to_string(localServer.port()) + "&order=" + name);
    }
    std::string run(const std::string& script) { return webviewtest::evaluate(pump, view(), script); }
    // The answers that show nothing wait at a gate until the view has seen
    // their load under way: the server counts a request before the view
    // hears that its load started, and a page looked at before then has not
    // set out yet. The package as the service serves it: bytes of no kind
    // a page shows.
    void serveAnswersThatShowNothing() {
        testserver::HttpTestReply download = testserver::HttpTestReply::generatedBody(1 << 20);
        download.gate = "answer";
        service.media().setReply(kDownload, download);
        testserver::HttpTestReply noContent = testserver::HttpTestReply::text(204, "");
        noContent.gate = "answer";
        service.media().setReply(kNoContent, noContent);
    }
    // The page sets out for one of them; it comes once the load is under
    // way, and the load ends without showing it.
    void setOutForAnswerThatShowsNothing(const std::string& path) {
        const int asked = service.media().hits(path);
        run("away('" + service.mediaUrl() + path + "')");
        ASSERT_TRUE(pumpUntil([&] { return service.media().hits(path) > asked; }, std::chrono::seconds(20)));
        ASSERT_TRUE(pumpUntil([&] { return view()->isLoading(); }, std::chrono::seconds(20))) << "set out";
        service.media().openGate("answer");
        ASSERT_TRUE(pumpUntil([&] { return !view()->isLoading(); }, std::chrono::seconds(20)));
        service.media().closeGate("answer");
    }
    static constexpr const char* kDownload = "/downloads/zerva-partner.apk";
    static constexpr const char* kNoContent = "/test/no-content";

    testserver::HttpTestServer elsewhere;
};

// The stranger's page sets out for one of the service's addresses that
// shows nothing (its package download, an answer without content, one it
// stops before it comes), so WebKit reports the service's address as the
// page's; it stays, and orders the browser opened by a no-referrer image
// and a no-cors fetch: nothing opens. The listed page's own order does.
TEST_F(ElsewhereWebPage, APageOfAnUnlistedHostOrdersNothingAfterSettingOutForAListedAddress) {
    ASSERT_NE(landOnHome(), nullptr);
    serveAnswersThatShowNothing();
    testserver::HttpTestReply slow = testserver::HttpTestReply::text(200, "<html></html>");
    slow.gate = "slow";
    service.media().setReply("/test/slow", slow);
    const struct {
        const char* way;
        const char* path; // of the service's media server
    } cases[] = {
        {"download", kDownload},
        {"no-content", kNoContent},
        {"stopped", "/test/slow"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.way);
        const std::string page = leavePage(elsewhere.baseUrl());
        ASSERT_NE(openPage(page), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return layer()->isLoaded(); }, std::chrono::seconds(20)));
        if (std::string(one.way) == "stopped") {
            const int asked = service.media().hits(one.path);
            run("away('" + service.mediaUrl() + one.path + "')");
            ASSERT_TRUE(pumpUntil([&] { return service.media().hits(one.path) > asked; }, std::chrono::seconds(20)));
            run("halt()");
        } else {
            ASSERT_NO_FATAL_FAILURE(setOutForAnswerThatShowsNothing(one.path));
        }
        ASSERT_EQ(run("location.href"), layer()->getAddress()) << "the page stayed";
        const size_t refused = localServer.stats().refusedRequests;
        EXPECT_EQ(run(std::string("order('") + one.way + "'); document.title"), "ordered");
        EXPECT_TRUE(pumpUntil([&] { return localServer.stats().refusedRequests >= refused + 2; },
                              std::chrono::seconds(20)));
        pump.frames(5);
        EXPECT_EQ(openedInBrowser(started), std::vector<std::string>{});
        EXPECT_EQ(pageActionsRun(), 0u);
        backToHome();
    }
    service.media().openGate("slow");

    ASSERT_NE(openPage(leavePage(service.mediaUrl(), "order=listed")), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return started.size() == 2; }, std::chrono::seconds(20)));
    std::vector<std::string> opened = openedInBrowser(started);
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://foreign.example/listed-fetch", "https://foreign.example/listed-img"}));
}

// A page that sets out for what it does not show (a download, an answer
// without content) stays as it was: still drawn, with the keys, and no
// notice of a failed load over it. One that sets out for an address that
// refuses it did not come: the notice stands and its retry takes the keys.
TEST_F(ElsewhereWebPage, APageThatSetsOutForWhatItDoesNotShowStaysWithoutTheNotice) {
    ASSERT_NE(landOnHome(), nullptr);
    serveAnswersThatShowNothing();
    webapi_test::RefusedPort closed;
    ASSERT_GT(closed.port(), 0);
    const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/event";
    const struct {
        const char* way;
        std::string address; // a path of the service's media server, which shows nothing, or a whole address
        bool noticed;
    } cases[] = {
        {"download", kDownload, false},
        {"no-content", kNoContent, false},
        {"refused", refused, true},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.way);
        ASSERT_NE(openPage(leavePage(service.mediaUrl())), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return layer()->isLoaded(); }, std::chrono::seconds(20)));
        ASSERT_TRUE(webviewtest::waitForPixel(pump, view(), 100, 100, colour("#0D47A1")));
        ASSERT_TRUE(view()->hasKeyboardFocus());
        const cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget();
        PageLoadFailure* failure = layer()->getLoadFailure();
        if (one.noticed) {
            run("away('" + one.address + "')");
            ASSERT_TRUE(pumpUntil([&] { return failure->isShowing(); }, std::chrono::seconds(20)));
            EXPECT_EQ(FocusManager::getFocusedWidget(), failure->getRetryButton());
            EXPECT_FALSE(view()->getPageSprite()->isVisible()) << "nothing is drawn";
        } else {
            ASSERT_NO_FATAL_FAILURE(setOutForAnswerThatShowsNothing(one.address));
            // The load's end has been told by the time the page answers a
            // script asked after it.
            ASSERT_EQ(run("location.href"), layer()->getAddress()) << "the page stayed";
            EXPECT_FALSE(failure->isShowing());
            EXPECT_EQ(FocusManager::getFocusedWidget(), focused);
            EXPECT_TRUE(view()->hasKeyboardFocus());
            EXPECT_TRUE(view()->getPageSprite()->isVisible()) << "the page is still drawn";
        }
        backToHome();
    }
    // Where no page came before, an answer without content leaves nothing
    // to stay on: the notice stands.
    service.media().setReply("/test/nothing", testserver::HttpTestReply::text(204, ""));
    ASSERT_NE(openPage(service.mediaUrl() + "/test/nothing"), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return layer()->getLoadFailure()->isShowing(); }, std::chrono::seconds(20)));
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer()->getLoadFailure()->getRetryButton());
}

// A frame of a host the settings do not list, inside one of the service's
// pages, orders the browser opened by a no-referrer image and a no-cors
// fetch: nothing opens, whether the frame is of another host name or of
// another port of the page's own host. A frame of the listed host does.
TEST_F(ElsewhereWebPage, AFrameOfAnUnlistedHostInsideAListedPageOrdersNothing) {
    ASSERT_NE(landOnHome(), nullptr);
    const std::string otherName = "http://localhost:" + std::to_string(service.media().port());
    for (const std::string& host : {otherName, elsewhere.baseUrl()}) {
        SCOPED_TRACE(host);
        const size_t refused = localServer.stats().refusedRequests;
        const std::string frame = leaveFrame(host, "frame");
        const std::string framed = service.mediaUrl() + "/pages/test/framed.html?frame=" + UrlCodec::urlEncode(frame);
        ASSERT_NE(openPage(framed), nullptr);
        ASSERT_TRUE(webviewtest::waitForScript(pump, view(), "document.title", "framed", std::chrono::seconds(20)));
        EXPECT_TRUE(pumpUntil([&] { return localServer.stats().refusedRequests >= refused + 2; },
                              std::chrono::seconds(20)));
        pump.frames(5);
        EXPECT_EQ(openedInBrowser(started), std::vector<std::string>{});
        EXPECT_EQ(pageActionsRun(), 0u);
        backToHome();
    }
    const std::string frame = leaveFrame(service.mediaUrl(), "listed-frame");
    ASSERT_NE(openPage(service.mediaUrl() + "/pages/test/framed.html?frame=" + UrlCodec::urlEncode(frame)), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return started.size() == 2; }, std::chrono::seconds(20)));
}

// A page that keeps its memory in WebKit's network process (Blobs, each
// with an object URL) rather than its own: that process is ended at the
// bound too, and the client goes on answering.
TEST_F(WebPage, APageThatFillsTheNetworkProcessWithBlobsEndsItAtTheBound) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_NE(openPage(service.mediaUrl() + "/pages/test/blobs.html"), nullptr);
    ASSERT_NE(view(), nullptr);
    ASSERT_TRUE(webviewtest::waitForScript(pump, view(), "document.title.indexOf('blobs ') == 0", "true",
                                           std::chrono::seconds(20)));
    const int network = webviewtest::networkProcess();
    ASSERT_GT(network, 0);
    // Past three times the bound the machine is the one paying: the test
    // stops there.
    long most = 0;
    const bool ended = pumpUntil(
        [&] {
            most = std::max(most, webviewtest::residentMegabytes(network));
            return webviewtest::processEnded(network) || most > 3 * static_cast<long>(kTestMemoryBound);
        },
        std::chrono::seconds(90));
    const std::string made = webviewtest::evaluate(pump, view(), "document.title");
    backToHome();
    ASSERT_TRUE(ended) << "the network process was not ended (" << made << ")";
    EXPECT_TRUE(webviewtest::processEnded(network)) << most << " MB, " << made;
    EXPECT_LE(most, 2 * static_cast<long>(kTestMemoryBound)) << made;
    // The client answers: a page opens and goes, and the web pages load.
    EXPECT_TRUE(route(7, "", 1));
    backToHome();
    EXPECT_NE(openActivity(), nullptr);
}

// A page that takes memory without end is ended by WebKit at the bound:
// the view drops its last picture for the notice, the client goes on
// answering, and the notice's reload brings the page back.
TEST_F(WebPage, APageThatTakesAllMemoryEndsAtTheBoundAndTheViewOffersAReload) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_EQ(WebView::getMemoryLimit(), kTestMemoryBound);
    ASSERT_NE(openPage(service.mediaUrl() + "/pages/test/memory.html"), nullptr);
    WebView* page = view();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return page->hasPageEnded(); }, std::chrono::seconds(90))) << "the page was not ended";
    EXPECT_EQ(page->getPageEndReason(), "out of memory");
    EXPECT_FALSE(page->getPageSprite()->isVisible()) << "no dead picture of the page";
    EXPECT_TRUE(page->getEndedNotice()->isVisible());
    EXPECT_EQ(page->getEndedNoticeText()->getString(), Utils::getString("webview_page_ended"));
    EXPECT_EQ(page->getReloadTitle()->getString(), Utils::getString("webview_reload"));
    EXPECT_TRUE(page->hasKeyboardFocus()) << "the notice takes the keys";

    // The client answers: another page opens over it and goes, and the
    // notice is still there.
    EXPECT_TRUE(route(7, "", 1));
    Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_EQ(view(), page);
    EXPECT_TRUE(page->hasPageEnded());
    EXPECT_TRUE(page->hasKeyboardFocus());
    // Enter reloads it, calm this time.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    EXPECT_TRUE(pumpUntil([&] { return !page->hasPageEnded(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(webviewtest::waitForPixel(pump, page, 100, 100, colour("#1F7A3A")));
    EXPECT_FALSE(page->getEndedNotice()->isVisible());
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(pumpUntil([&] { return top<HomePageScene>() != nullptr; }));
}

}  // namespace
