// The web page scene in a real window (under Xvfb with Mesa's software
// OpenGL), over the demo player's home page: the local service's activity
// page drawn over the whole window with its title bar, its own text and
// its button; a key and the D-pad scroll it (a second picture); its button
// changes the page and opens the recharge page through the local page
// server; a page whose web process ended shows the view's notice with its
// reload button, and Enter brings the page back. Compared at chosen pixels;
// the pictures are kept beside the test for a look.
#include "NavigationTestSupport.h"
#include "testing/Patience.h"

#include "WebViewTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "base/CCController.h"
#include "base/CCInputInjector.h"
#include "net/localserver/HttpServerUtils.h"
#include "recharge/RechargeScene.h"
#include "signin/WebViewLayer.h"
#include "signin/WebViewScene.h"
#include "ui/UIWebView.h"

#include <cstdlib>

namespace {

using namespace navigation_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class WebViewWindow : public webapi_test::InWindow<NavigationTest> {
protected:
    WebViewWindow() : InWindow("web page") {}

    void SetUp() override {
        InWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(localServer.startThread());
    }
    void TearDown() override {
        localServer.shutdown();
        InWindow::TearDown();
    }

    // Of the points of the box (design coordinates), how many are near
    // the colour.
    int countNear(float left, float bottom, float right, float top, Pixel want, int tolerance) const {
        int found = 0;
        for (float y = bottom; y < top; y += 2) {
            for (float x = left; x < right; x += 2) {
                if (nearColour(window.at(x, y), want, tolerance)) ++found;
            }
        }
        return found;
    }

    // The demo's activity page over the home page, loaded and drawn; null
    // when it did not come.
    WebViewScene* openActivity() {
        if (!landOnHome() || !route(18, "{\"url\":\"" + service.mediaUrl() + "/pages/activity.html\"}", 1)) {
            return nullptr;
        }
        WebViewScene* scene = top<WebViewScene>();
        WebViewLayer* layer = scene ? scene->getLayer() : nullptr;
        if (!layer || !layer->getWebView() || !pumpUntil([&] { return layer->isLoaded(); }, cocos2d::testing::kPatience)) {
            return nullptr;
        }
        return webviewtest::waitForPixel(pump, layer->getWebView(), 100, 100, webviewtest::colour("#E8B23A")) ? scene
                                                                                                            : nullptr;
    }

    HttpServerUtils localServer;
};

// The page's own colours (tests/data/demo/web/pages/activity.html).
const Pixel kTitleBar{0xE8, 0xB2, 0x3A};
const Pixel kFirstBand{0x10, 0x23, 0x3B};
const Pixel kButton{0x1E, 0x8E, 0x3E};

TEST_F(WebViewWindow, TheActivityPageFillsTheWindowScrollsByKeysAndItsButtonOpensTheRecharge) {
    WebViewScene* scene = openActivity();
    ASSERT_NE(scene, nullptr);
    auto* view = scene->getLayer()->getWebView();
    captureTo(std::string(ZERVA_SHOT_DIR) + "/web_page.png", 2);

    // The title bar over the top fifth of the window (its 216 design
    // pixels), the first band below it, the button where the page puts it.
    EXPECT_TRUE(nearColour(at(100, 1080 - 100), kTitleBar, 16)) << "the title bar";
    EXPECT_TRUE(nearColour(at(1800, 1080 - 200), kTitleBar, 16)) << "the title bar's right end";
    EXPECT_TRUE(nearColour(at(100, 1080 - 240), kFirstBand, 16)) << "the band under the bar";
    EXPECT_TRUE(nearColour(at(750, 1080 - 650), kButton, 16)) << "the button";
    EXPECT_TRUE(nearColour(at(60, 60), kFirstBand, 16)) << "down to the window's bottom";
    // The title's own text, dark on the bar, in the middle.
    EXPECT_GT(countNear(760, 1080 - 200, 1160, 1080 - 20, kFirstBand, 40), 40) << "the title's text";

    // A key and the D-pad press: 40 pixels each, so the bar's lower edge
    // (216) climbs above 180.
    stroke(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    padKey(cocos2d::Controller::BUTTON_DPAD_DOWN);
    ASSERT_TRUE(pumpUntil([&] { return webviewtest::scrollY(pump, view) == 80; }));
    // The frame of the whole scroll: the page says 80 before it paints it,
    // and a frame of the first 40 shows the band where the bar was as well.
    // The second band comes up past the bottom at 1000 only at 80.
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 100, 1010, webviewtest::colour("#5B2A86")));
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 100, 180, webviewtest::colour("#10233B")));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/web_page_scrolled.png", 2);
    EXPECT_TRUE(nearColour(at(100, 1080 - 100), kTitleBar, 16)) << "the bar's rest";
    EXPECT_TRUE(nearColour(at(100, 1080 - 180), kFirstBand, 16)) << "where the bar was";
    EXPECT_TRUE(nearColour(at(750, 1080 - 580), kButton, 16)) << "the button, 80 higher";

    // A click on the button asks the local page server for the recharge
    // page, which opens over the page; back from it, the page shows the
    // button as the click left it.
    cocos2d::InputInjector::getInstance()->tap(cocos2d::Vec2(760, 1080 - 580));
    ASSERT_TRUE(pumpUntil([&] { return top<RechargeScene>() != nullptr; }, cocos2d::testing::kPatience));
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntil([&] { return top<WebViewScene>() == scene; }));
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 750, 570, webviewtest::colour("#2E86C1")));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/web_page_clicked.png", 2);
    EXPECT_TRUE(nearColour(at(750, 1080 - 580), Pixel{0x2E, 0x86, 0xC1}, 16)) << "the button after the click";
}

// The view's own colours for an ended page (engine/ui/UIWebView.cpp).
const Pixel kNotice{0x1B, 0x1F, 0x2A};
const Pixel kReload{0x1E, 0x8E, 0x3E};

TEST_F(WebViewWindow, APageWhoseProcessEndedShowsTheNoticeAndEnterReloadsIt) {
    WebViewScene* scene = openActivity();
    ASSERT_NE(scene, nullptr);
    auto* view = scene->getLayer()->getWebView();

    // Its process dies as a crash or the memory bound ends it.
    ASSERT_TRUE(webviewtest::endPageProcesses());
    ASSERT_TRUE(pumpUntil([&] { return view->hasPageEnded(); }, cocos2d::testing::kPatience));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/web_page_ended.png", 2);
    // The notice over the whole window instead of the page's last picture,
    // its sentence above the green reload button in the middle.
    EXPECT_TRUE(nearColour(at(100, 1080 - 100), kNotice, 10)) << "where the page's title bar was";
    EXPECT_TRUE(nearColour(at(1800, 60), kNotice, 10)) << "down to the window's corner";
    EXPECT_TRUE(nearColour(at(820, 450), kReload, 10)) << "the reload button";
    EXPECT_TRUE(nearColour(at(1100, 480), kReload, 10)) << "the reload button's other end";
    EXPECT_GT(countNear(660, 600, 1260, 650, Pixel{0xE6, 0xE8, 0xEE}, 60), 40) << "the notice's sentence";
    EXPECT_GT(countNear(860, 425, 1060, 475, Pixel{0xFF, 0xFF, 0xFF}, 60), 20) << "the button's title";

    stroke(cocos2d::EventKeyboard::KeyCode::KEY_ENTER);
    ASSERT_TRUE(pumpUntil([&] { return !view->hasPageEnded(); }, cocos2d::testing::kPatience));
    ASSERT_TRUE(webviewtest::waitForPixel(pump, view, 100, 100, webviewtest::colour("#E8B23A")));
    captureTo(std::string(ZERVA_SHOT_DIR) + "/web_page_reloaded.png", 2);
    EXPECT_TRUE(nearColour(at(100, 1080 - 100), kTitleBar, 16)) << "the page's title bar again";
}

}  // namespace
