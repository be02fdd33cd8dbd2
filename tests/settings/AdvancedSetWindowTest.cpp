// The advanced settings page in a real window (under Xvfb with Mesa's
// software OpenGL): the picture is written beside the test and checked at
// chosen points: the back icon, the arrows of the rows (white where a row
// can turn that way, dimmed at its ends) and the panel behind the rows.
#include <cstdlib>

#include "SettingsTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "settings/AdvSetTypeLayer.h"
#include "settings/AdvancedSetLayer.h"
#include "settings/AdvancedSetScene.h"
#include "ui/CHorizRollLayer.h"
#include "ui/UIButton.h"

namespace settings_test {
namespace {

using webapi_test::nearColour;
using webapi_test::Pixel;

class SettingsWindow : public SettingsFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("advanced settings"));
        SettingsFixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) SettingsFixture::TearDown();
    }
    // The design point at the centre of a node, as drawn.
    static cocos2d::Vec2 centreOf(cocos2d::Node* node) {
        const cocos2d::Size size = node->getContentSize();
        return node->convertToWorldSpace(cocos2d::Vec2(size.width / 2, size.height / 2));
    }
    Pixel at(cocos2d::Vec2 point) const { return window.at(point.x, point.y); }

    webapi_test::TestWindow window;
};

TEST_F(SettingsWindow, TheAdvancedSettingsPageShowsItsRowsAndArrows) {
    auto* page = AdvancedSetScene::create();
    ASSERT_NE(page, nullptr);
    director()->pushScene(page);
    pump.frames(10);
    ASSERT_TRUE(window.capture(ADVANCED_SETTINGS_SCREENSHOT));

    const Pixel white{255, 255, 255};
    EXPECT_TRUE(nearColour(window.at(106, 994), Pixel{58, 64, 76}, 20)) << "the back icon";
    AdvSetTypeLayer* display = page->getLayer()->getDisplayPanel();
    auto* fullScreen = static_cast<CHorizRollLayer*>(display->getChildByTag(0));
    auto* size = static_cast<CHorizRollLayer*>(display->getChildByTag(1));
    // Windowed is the last of two choices: only the left arrow is bright.
    EXPECT_TRUE(nearColour(at(centreOf(fullScreen->getLeftButton())), white, 16)) << "full screen: left";
    EXPECT_FALSE(nearColour(at(centreOf(fullScreen->getRightButton())), white, 16)) << "full screen: right dimmed";
    // 576 lines stand in the middle of four: both bright.
    EXPECT_TRUE(nearColour(at(centreOf(size->getLeftButton())), white, 16)) << "size: left";
    EXPECT_TRUE(nearColour(at(centreOf(size->getRightButton())), white, 16)) << "size: right";
    // Between the title and the choices the panel's frame is dark, not white.
    const cocos2d::Vec2 inside = size->convertToWorldSpace(cocos2d::Vec2(800, 100));
    EXPECT_FALSE(nearColour(at(inside), white, 60)) << "the panel behind the rows";
}

}  // namespace
}  // namespace settings_test
