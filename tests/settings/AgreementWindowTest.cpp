// The service's user agreement in the agreement page's web view, in a real
// window (under Xvfb with Mesa's software OpenGL): the page in its 1700 x
// 820 place, paged by a key and the D-pad, and its button changing the
// page. The pictures are written beside the test and checked at chosen
// points.
#include "SettingsTestSupport.h"
#include "WebViewTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "api_support/ServicePages.h"
#include "base/CCController.h"
#include "core/CoreSettings.h"
#include "http/HttpTestServer.h"
#include "settings/AgreementScene.h"
#include "ui/PageLoadFailure.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/UIWebView.h"

namespace settings_test {
namespace {

class AgreementWindow : public webapi_test::InWindow<SettingsFixture> {
protected:
    AgreementWindow() : InWindow("agreement") {}
    void TearDown() override {
        CoreSettings::setAgreementUrl("");
        InWindow::TearDown();
    }
};

TEST_F(AgreementWindow, TheAgreementShowsInItsPlacePagesByKeyAndDpadAndItsButtonChangesIt) {
    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start());
    webapi_test::serveServicePages(site);
    ASSERT_TRUE(CoreSettings::setAgreementUrl(site.url("/agreement.html")));
    auto* page = AgreementScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    cocos2d::experimental::ui::WebView* view = page->getWebView();
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 10, 40, webviewtest::colour("#1F618D")));
    EXPECT_EQ(webapi_test::designFrame(view).origin, cocos2d::Vec2(110, 115)) << "1700 x 820 round (960, 525)";
    webapi_test::walkServicePage({pump, window, view,
                                  {{0x1F, 0x61, 0x8D}, {0xFF, 0xFF, 0xFF}, {0xF4, 0xF6, 0xF8}, {0xD4, 0xEF, 0xDF}},
                                  std::string(AGREEMENT_SCREENSHOT_DIR) + "/agreement",
                                  [this] {
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
                                      padStroke(cocos2d::Controller::BUTTON_DPAD_DOWN);
                                  },
                                  [this] {
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                      stroke(cocos2d::EventKeyboard::KeyCode::KEY_UP_ARROW);
                                  }});
}

// The agreement's site down: the words and the retry stand where the page
// would, and the retry brings the page once the site is up.
TEST_F(AgreementWindow, AnAgreementThatDoesNotLoadShowsItsWordsAndRetryInThePagesPlace) {
    int port = 0;
    {
        testserver::HttpTestServer probe;
        ASSERT_TRUE(probe.start());
        port = probe.port();
    }
    ASSERT_TRUE(CoreSettings::setAgreementUrl("http://127.0.0.1:" + std::to_string(port) + "/agreement.html"));
    auto* page = AgreementScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    PageLoadFailure* failure = page->getLoadFailure();
    ASSERT_NE(failure, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return failure->isShowing(); }, std::chrono::seconds(20)));
    captureTo(std::string(AGREEMENT_SCREENSHOT_DIR) + "/agreement-not-loaded.png", 3);
    // The notice's ground across the page's place, the words' ink in its
    // upper half, the retry's plate under them.
    EXPECT_TRUE(webapi_test::nearColour(at(300, 850), webapi_test::Pixel{0x1B, 0x1F, 0x2A}, 6)) << "the notice's ground";
    const cocos2d::Vec2 words = webapi_test::pointIn(failure->getMessage(), 0.5f, 0.5f);
    int ink = 0;
    for (float dx = -300; dx <= 300; dx += 4) ink += at(words.x + dx, words.y)[0] > 150;
    EXPECT_GT(ink, 10) << "no words where the page would be";
    const cocos2d::Vec2 plate = webapi_test::pointIn(failure->getRetryButton(), 0.1f, 0.5f);
    EXPECT_FALSE(webapi_test::nearColour(at(plate.x, plate.y), webapi_test::Pixel{0x1B, 0x1F, 0x2A}, 6))
        << "no retry plate";

    testserver::HttpTestServer site;
    ASSERT_TRUE(site.start("127.0.0.1", port));
    webapi_test::serveServicePages(site);
    padStroke(cocos2d::Controller::BUTTON_A);
    ASSERT_TRUE(webviewtest::waitForPixel(pump, page->getWebView(), 10, 40, webviewtest::colour("#1F618D")));
    captureTo(std::string(AGREEMENT_SCREENSHOT_DIR) + "/agreement-retried.png", 3);
    EXPECT_FALSE(failure->isShowing());
    EXPECT_FALSE(webapi_test::nearColour(at(300, 850), webapi_test::Pixel{0x1B, 0x1F, 0x2A}, 6))
        << "the notice stays over the page";
}

}  // namespace
}  // namespace settings_test
