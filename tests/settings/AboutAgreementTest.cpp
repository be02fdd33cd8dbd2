// The about page (version name, the product picture of the build's channel,
// the agreement button) and the agreement page: its text from the
// deployment's https page or the built-in text, paged by keys, D-pad and one
// page per push of the stick.
#include <algorithm>

#include "SettingsTestSupport.h"
#include "2d/CCScene.h"
#include "base/CCController.h"
#include "core/CoreSettings.h"
#include "core/Global.h"
#include "core/Utils.h"
#include "http/HttpTestServer.h"
#include "net/HttpSettings.h"
#include "settings/AboutUSScene.h"
#include "settings/AgreementScene.h"
#include "ui/FocusManager.h"
#include "ui/PageTextView.h"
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
    float scrolled(AgreementScene* page) const { return page->getTextView()->getInnerContainerPosition().y; }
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

TEST_F(AboutAgreementTest, AgreementShowsItsBuiltInTextWithoutASecureAddress) {
    EXPECT_FALSE(CoreSettings::setAgreementUrl("http://www.zerva.cn/agreement.html")) << "plain http refused";
    EXPECT_EQ("", CoreSettings::getAgreementUrl());
    auto* page = AgreementScene::create();
    director()->pushScene(page);
    pump.frames(2);
    EXPECT_EQ(PageTextView::State::Empty, page->getTextView()->getState());
    EXPECT_EQ(Utils::getString("agreement_unavailable_tips"), page->getTextView()->getShownText());
}

TEST_F(AboutAgreementTest, AgreementPagesOncePerStickPushAndWithKeysAndDpad) {
    testserver::HttpTestServer site(testserver::HttpTestServer::Transport::Tls);
    ASSERT_TRUE(site.start());
    std::string body = "<html><body>";
    for (int i = 0; i < 200; ++i) body += "<p>第" + std::to_string(i) + "条：用户协议的一段文字。</p>";
    site.setReply("/agreement.html", testserver::HttpTestReply::text(200, body + "</body></html>"));
    HttpSettings::setCaFile(site.caFile());
    const std::string url = "https://localhost:" + std::to_string(site.port()) + "/agreement.html";
    ASSERT_TRUE(CoreSettings::setAgreementUrl(url));

    auto* page = AgreementScene::create();
    director()->pushScene(page);
    ASSERT_TRUE(pumpUntil([&] { return page->getTextView()->getState() == PageTextView::State::Loaded; }));
    pump.frames(1);
    const float top = scrolled(page);
    std::vector<float> seen = {top};
    auto moved = [&] {
        const float now = scrolled(page);
        const bool changed = now != seen.back();
        seen.push_back(now);
        return changed;
    };

    padAxis(1001, -32767);  // full down: one page
    EXPECT_TRUE(moved());
    const float onePageDown = scrolled(page);
    EXPECT_GT(onePageDown, top) << "the content moved up by a page";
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

    // Another page over it: the agreement no longer listens.
    director()->pushScene(cocos2d::ZervaVirtualScene::create());
    pump.frames(2);
    stroke(Code::KEY_DOWN_ARROW);
    EXPECT_EQ(onePageDown, scrolled(page));
    director()->popScene();
    pump.frames(2);
    site.stop();
}

}  // namespace
}  // namespace settings_test
