// The web page scene as the user meets it over the demo player's home page:
// the address the browser gets (the identity only for a listed https host),
// the panel, the back key, the removal when a dialog enters, and the
// router's dialogs that wait for the scene below; the pages' calls come
// through the client's own local HTTP server.
#include "NavigationTestSupport.h"

#include "chat/ChatMessageDialog.h"
#include "core/CoreSettings.h"
#include "core/UrlCodec.h"
#include "core/UserProfile.h"
#include "http/TestFetch.h"
#include "net/localserver/HttpServerUtils.h"
#include "profile/ShareDialog.h"
#include "purchase/BuyVipDialog.h"
#include "signin/GoAnyWhere.h"
#include "signin/HomePageScene.h"
#include "signin/WebViewLayer.h"
#include "signin/WebViewScene.h"
#include "speedtest/SpeedScene.h"
#include "ui/DialogMessage.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"
#include "video/PlayGameShortVideoScene.h"

namespace {

using namespace navigation_test;
using cocos2d::Director;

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
        localServer.shutdown();
        NavigationTest::TearDown();
    }

    WebViewScene* openPage(const std::string& url) {
        EXPECT_TRUE(route(18, "{\"url\":\"" + url + "\"}", 1));
        return top<WebViewScene>();
    }
    WebViewLayer* layer() const { return top<WebViewScene>() ? top<WebViewScene>()->getLayer() : nullptr; }

    // What a page asks of the client through its local server.
    void pageAsks(const std::string& query) {
        const testserver::Fetched got =
            testserver::fetch("http://127.0.0.1:" + std::to_string(localServer.port()) + "/cb?" + query);
        EXPECT_EQ(got.status, 200) << query;
        pump.frames(3);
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

TEST_F(WebPage, TheBrowserGetsTheIdentityOnlyForAListedHttpsHost) {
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
        const char* host;
    };
    const Case cases[] = {
        {"https://act.zerva.test/event", "https://act.zerva.test/event?port=" + port + identity + "&pid=zerva",
         "act.zerva.test"},
        {"http://act.zerva.test/event", "http://act.zerva.test/event?port=" + port + "&pid=zerva", "act.zerva.test"},
        {"https://other.test:8443/event?a=1", "https://other.test:8443/event?a=1&port=" + port + "&pid=zerva",
         "other.test:8443"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.url);
        started.clear();
        ASSERT_NE(openPage(one.url), nullptr);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].back(), one.address);
        EXPECT_TRUE(layer()->isLoaded());
        EXPECT_EQ(layer()->getHostText()->getString(), one.host);
        backToHome();
    }
    // The log and the usage report carry the address without the identity.
    EXPECT_TRUE(logged("url==https://act.zerva.test/event?port=" + port + "&pid=zerva"));
    ASSERT_TRUE(pumpUntil([&] { return reportedAddresses().find("other.test") != std::string::npos; }));
    EXPECT_NE(reportedAddresses().find("https://act.zerva.test/event?port=" + port + "&pid=zerva"), std::string::npos);
    EXPECT_EQ(reportedAddresses().find(token), std::string::npos);
    for (const std::string& line : log->lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(WebPage, BackKeyCoveringPagesAndTheOpenAgainButton) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
    WebViewLayer* page = layer();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->getPanel()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getOpenAgainButton());
    tapOn(page->getOpenAgainButton());
    EXPECT_EQ(started.size(), 2u) << "the button opens the page again";

    // A page over it hides the panel; coming back shows it, focused.
    EXPECT_TRUE(route(7, "", 1));
    EXPECT_FALSE(page->getPanel()->isVisible());
    Director::getInstance()->popScene();
    pump.frames(2);
    ASSERT_EQ(top<WebViewScene>()->getLayer(), page);
    EXPECT_TRUE(page->getPanel()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), page->getOpenAgainButton());

    // Escape, then the gamepad's B on a second page, go back.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_NE(top<HomePageScene>(), nullptr);
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
    padKey(ZervaScene::kKeyB);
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
    ASSERT_NE(openPage("https://act.zerva.test/event"), nullptr);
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
    pageAsks("action_page=51&code=ZERVA-GIFT-100");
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

}  // namespace
