// The web page scene's panel in a real window (under Xvfb with Mesa's
// software OpenGL), over the demo player's home page: the panel with its
// title bar, the page's host in green, the focused "open again" button and
// the home page's background around it. Compared at chosen pixels; the
// picture is kept beside the test for a look.
#include "NavigationTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "signin/WebViewLayer.h"
#include "signin/WebViewScene.h"
#include "ui/UIButton.h"
#include "ui/UILayout.h"
#include "ui/UIText.h"

#include <cstdlib>

namespace {

using namespace navigation_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class WebViewWindow : public webapi_test::InWindow<NavigationTest> {
protected:
    WebViewWindow() : InWindow("web page") {}

    int countNear(const WorldFrame& box, Pixel want, int tolerance) const {
        int found = 0;
        for (float y = box.bottom; y < box.top; y += 1.5f) {
            for (float x = box.left; x < box.right; x += 1.5f) {
                if (nearColour(window.at(x, y), want, tolerance)) ++found;
            }
        }
        return found;
    }
};

TEST_F(WebViewWindow, ThePanelShowsTheHostAndTheFocusedOpenAgainButton) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_TRUE(route(18, R"({"url":"https://act.zerva.test/event"})", 1));
    auto* scene = top<WebViewScene>();
    ASSERT_NE(scene, nullptr);
    WebViewLayer* layer = scene->getLayer();
    pump.frames(2);
    ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/web_page.png"));

    // The panel: 1149 x 762 in the middle of the 1920 x 1080 design, its
    // title bar (#1E2129) at the top and its body (#262A33) below.
    const WorldFrame panel = NodeUtils::getWorldFrame(layer->getPanel());
    EXPECT_NEAR(panel.right - panel.left, WebViewLayer::kPanelWidth, 1);
    EXPECT_NEAR(panel.centerX, 960, 1);
    EXPECT_NEAR(panel.centerY, 540, 1);
    EXPECT_TRUE(nearColour(window.at(panel.left + 40, panel.bottom + 300), {0x26, 0x2A, 0x33}, 12)) << "the body";
    EXPECT_TRUE(nearColour(window.at(panel.left + 40, panel.top - 40), {0x1E, 0x21, 0x29}, 12)) << "the title bar";
    EXPECT_FALSE(nearColour(window.at(panel.left - 30, panel.centerY), {0x26, 0x2A, 0x33}, 6)) << "beside the panel";

    // The host in green; the focused button in its pressed picture (#1E8E3E).
    EXPECT_GT(countNear(NodeUtils::getWorldFrame(layer->getHostText()), {0x31, 0xED, 0x4D}, 60), 30) << "the host";
    const WorldFrame button = NodeUtils::getWorldFrame(layer->getOpenAgainButton());
    EXPECT_TRUE(nearColour(window.at(button.left + 30, button.centerY), {0x1E, 0x8E, 0x3E}, 30)) << "the focused button";
}

}  // namespace
