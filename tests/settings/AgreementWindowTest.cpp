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

}  // namespace
}  // namespace settings_test
