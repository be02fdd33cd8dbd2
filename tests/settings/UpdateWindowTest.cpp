// The update page with a forced update's prompt in a real window (run under
// Xvfb with Mesa's software OpenGL): the picture is written beside the test
// and checked at chosen points.
#include <cstdlib>

#include "UpdateTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/Global.h"
#include "settings/CheckUpdateScene.h"
#include "settings/ZervaUpdateTipsDialog.h"
#include "ui/CocosGUI.h"

namespace {

using namespace update_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class UpdatePageWindow : public webapi_test::InWindow<UpdateFixture> {
protected:
    UpdatePageWindow() : InWindow("update page") {}
};

TEST_F(UpdatePageWindow, AForcedUpdatesPromptStandsOverTheUpdatePage) {
    Global::setNetworkState(0);
    Release forced;
    forced.forceUpdate = 2;
    forced.desc = "<p>Faster start</p><p>New controller layouts</p>";
    announce(forced);
    auto* page = CheckUpdateScene::create();
    run(page);
    ASSERT_TRUE(checkAnswered(0));
    ASSERT_TRUE(pumpUntil([&] { return !shown<ZervaUpdateTipsDialog>().empty(); }));
    pump.frames(3);
    ASSERT_TRUE(page->getNewVersionText()->isVisible());
    ASSERT_TRUE(window.capture(UPDATE_PAGE_SCREENSHOT));

    // The prompt's 1144 x 784 content is centred on the screen: its body,
    // its title bar, the exit button and the focused update button.
    EXPECT_TRUE(nearColour(at(420, 200), {0x26, 0x2A, 0x33}, 16)) << "the prompt's body";
    EXPECT_TRUE(nearColour(at(450, 842), {0x1E, 0x21, 0x29}, 16)) << "the title bar";
    EXPECT_TRUE(nearColour(at(640, 190), {0x2B, 0x2F, 0x3A}, 16)) << "the exit button";
    EXPECT_TRUE(nearColour(at(1010, 190), {0x1E, 0x8E, 0x3E}, 16)) << "the update button with the focus";
    const Pixel shaded = at(100, 540);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], 3 * 40) << "the page lies under the shade";
}

}  // namespace
