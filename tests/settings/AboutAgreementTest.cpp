// The about page (version name, the product picture of the build's channel,
// the agreement button) and the agreement page: the deployment's page in
// the web view (an https one signed by the test authority the view is told
// to trust), or a line saying it cannot be shown without an address, paged
// by keys, D-pad and one page per push of the stick.
#include <algorithm>

#include "SettingsTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "WebViewTestSupport.h"
#include "http/HttpTestServer.h"
#include "net/HttpSettings.h"
#include "settings/AboutUSScene.h"
#include "settings/AgreementScene.h"
#include "ui/PageLoadFailure.h"
#include "core/NodeUtils.h"
#include "ui/FocusManager.h"
#include "ui/UIWebView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

namespace settings_test {
namespace {

using Code = cocos2d::EventKeyboard::KeyCode;

class AboutAgreementTest : public SettingsFixture {
protected:
    void TearDown() override {
        CoreSettings::setAgreementUrl("");
        HttpSettings::setCaFile("");
        cocos2d::experimental::ui::WebView::setCaFileProvider(nullptr);
        Global::applyVersionInfo(savedVersion);
        SettingsFixture::TearDown();
    }
    void setBuild(const std::string& channel, const std::string& version) {
        Global::VersionInfo info;
        info.channelName = channel;
        info.versionName = version;
        info.versionCode = 321;
        info.buildTime = "2026-12-27 08:00";
        Global::applyVersionInfo(info);
    }
    int scrolled(AgreementScene* page) { return webviewtest::scrollY(pump, page->getWebView()); }
    void padAxis(int axis, float raw) {
        cocos2d::Controller::triggerAxisEvent("settings pad", 31, axis, raw, "settings-pad");
        pump.frames(1);
    }

    Global::VersionInfo savedVersion{Global::getChannelName(), Global::getVersionName(), Global::getVersionCode(),
                                     Global::getBuildTime(), 0};
};

TEST_F(AboutAgreementTest, AboutShowsTheVersionAndTheChannelsPictureAndOpensTheAgreement) {
    struct Case {
        const char* channel;
        const char* picture;
    };
    for (const Case& c : {Case{"zerva_official", "image/aboutus_content.png"},
                          Case{"pindrel_box", "image/pindrel_aboutus_content.png"}}) {
        SCOPED_TRACE(c.channel);
        setBuild(c.channel, "3.2.1-rc 测试");
        auto* page = AboutUSScene::create();
        ASSERT_NE(page, nullptr);
        director()->pushScene(page);
        pump.frames(2);
        std::vector<std::string> files, texts;
        for (auto* image : descendantsOf<cocos2d::ui::ImageView>(page)) files.push_back(image->getFileName());
        for (auto* text : descendantsOf<cocos2d::ui::Text>(page)) texts.push_back(text->getString());
        EXPECT_NE(std::find(files.begin(), files.end(), c.picture), files.end());
        EXPECT_NE(std::find(files.begin(), files.end(), "image/aboutus_bg.webp"), files.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "3.2.1-rc 测试"), texts.end()) << "exactly as the version file";
        EXPECT_NE(std::find(texts.begin(), texts.end(), Utils::getString("aboutus_title")), texts.end());
        EXPECT_EQ(page->getAgreementButton(), FocusManager::getFocusedWidget());
        pressFocused(page->getAgreementButton());
        ASSERT_TRUE(pumpUntil([&] { return dynamic_cast<AgreementScene*>(director()->getRunningVirtualScene()) != nullptr; }));
        padStroke(1005);
        ASSERT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == page; })) << "B goes back to the about page";
        padStroke(1005);
        ASSERT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; }));
    }
    EXPECT_TRUE(waitForReports(46, 2));
}

TEST_F(AboutAgreementTest, AgreementSaysItCannotShowWithoutAnAddress) {
    EXPECT_FALSE(CoreSettings::setAgreementUrl("http://www.zerva.cn/agreement.html")) << "plain http refused";
    EXPECT_EQ("", CoreSettings::getAgreementUrl());
    EXPECT_TRUE(CoreSettings::setAgreementUrl("http://127.0.0.1:8080/agreement.html")) << "this machine's is taken";
    ASSERT_TRUE(CoreSettings::setAgreementUrl(""));
    auto* page = AgreementScene::create();
    director()->pushScene(page);
    pump.frames(2);
    EXPECT_EQ("", page->getWebView()->getURL()) << "nothing is loaded";
    ASSERT_NE(nullptr, page->getUnavailableText());
    EXPECT_EQ(Utils::getString("agreement_unavailable_tips"), page->getUnavailableText()->getString());
}

TEST_F(AboutAgreementTest, AnAgreementThatDoesNotLoadSaysSoAndItsRetryLoadsIt) {
    // A port that refuses: the site is not up yet.
    int port = 0;
    {
        testserver::HttpTestServer probe;
        ASSERT_TRUE(probe.start());
        port = probe.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/agreement.html";
    ASSERT_TRUE(CoreSettings::setAgreementUrl(url));

    auto* page = AgreementScene::create();
    director()->pushScene(page);
    PageLoadFailure* failure = page->getLoadFailure();
    ASSERT_NE(nullptr, failure);
    ASSERT_TRUE(pumpUntil([&] { return failure->isShowing(); }, std::chrono::seconds(20)))
        << "the refused page says nothing";
    EXPECT_EQ(Utils::getString("webview_load_failed"), failure->getMessage()->getString());
    EXPECT_EQ(Utils::getString("common_retry"), failure->getRetryButton()->getTitleText());
    EXPECT_EQ(failure->getRetryButton(), FocusManager::getFocusedWidget()) << "the retry has the keys";
    const WorldFrame view = NodeUtils::getWorldFrame(page->getWebView());
    const WorldFrame notice = NodeUtils::getWorldFrame(failure);
    EXPECT_EQ(view.left, notice.left);
    EXPECT_EQ(view.top, notice.top) << "the words stand where the page would";

    // The site comes up; the gamepad's A on the retry loads it.
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start("127.0.0.1", port));
    testserver::HttpTestReply agreement = testserver::HttpTestReply::text(200, webviewtest::stripesPage(3));
    agreement.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    site.setReply("/agreement.html", agreement);
    padStroke(1004);
    EXPECT_TRUE(webviewtest::waitForPixel(pump, page->getWebView(), 850, 400, webviewtest::stripeColour(0)));
    EXPECT_FALSE(failure->isShowing());
    EXPECT_EQ(site.hits("/agreement.html"), 1);
    padStroke(1005);
    EXPECT_TRUE(pumpUntil([&] { return director()->getRunningVirtualScene() == root; })) << "B still goes back";
    site.stop();
}

TEST_F(AboutAgreementTest, AgreementPagesOncePerStickPushAndWithKeysAndDpad) {
    testserver::HttpTestServer site(testserver::HttpTestServer::Transport::Tls);
    ASSERT_TRUE(site.start());
    testserver::HttpTestReply agreement = testserver::HttpTestReply::text(200, webviewtest::stripesPage(12));
    agreement.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    site.setReply("/agreement.html", agreement);
    // The test authority is trusted for this page, as a deployment's own
    // would be.
    cocos2d::experimental::ui::WebView::setCaFileProvider([&site] { return site.caFile(); });
    const std::string url = "https://localhost:" + std::to_string(site.port()) + "/agreement.html";
    ASSERT_TRUE(CoreSettings::setAgreementUrl(url));

    auto* page = AgreementScene::create();
    director()->pushScene(page);
    ASSERT_TRUE(webviewtest::waitForPixel(pump, page->getWebView(), 850, 400, webviewtest::stripeColour(0)));
    EXPECT_EQ(url, page->getWebView()->getCurrentURL());
    const int top = scrolled(page);
    std::vector<int> seen = {top};
    auto moved = [&] {
        const int now = scrolled(page);
        const bool changed = now != seen.back();
        seen.push_back(now);
        return changed;
    };

    padAxis(1001, -32767);  // full down: one page
    EXPECT_TRUE(moved());
    const int onePageDown = scrolled(page);
    EXPECT_EQ(onePageDown, top + 820) << "the content moved up by a page";
    padAxis(1001, -32767);  // held: nothing more
    padAxis(1001, -20000);
    EXPECT_FALSE(moved());
    padAxis(1001, -10000);  // back inside the band
    padAxis(1001, -32767);  // pushed again
    EXPECT_TRUE(moved());
    padAxis(1001, 32767);   // straight to full up: one page up
    EXPECT_TRUE(moved());
    padAxis(1001, 0);
    stroke(Code::KEY_DOWN_ARROW);
    EXPECT_TRUE(moved());
    stroke(Code::KEY_UP_ARROW);
    EXPECT_TRUE(moved());
    padStroke(1011);  // D-pad down
    EXPECT_TRUE(moved());
    padStroke(1010);
    EXPECT_TRUE(moved());
    EXPECT_EQ(onePageDown, scrolled(page)) << "two pushes down and one up, then pairs: one page down";

    // Another page over it: the agreement no longer listens (as it finds
    // once it is back on top).
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    stroke(Code::KEY_DOWN_ARROW);
    director()->popScene();
    pump.frames(2);
    EXPECT_EQ(onePageDown, scrolled(page));
    site.stop();
}

}  // namespace
}  // namespace settings_test
