// The home page in a real window (under Xvfb with Mesa's software OpenGL):
// the header row with gold, coins and the message icon, the tab titles with
// the selected one in green, and a big and a little tile of the first page.
// Compared at chosen pixels; the picture is kept beside the test for a look.
#include "HomeTestSupport.h"

#include "api_support/ScreenPixels.h"
#include "core/NodeUtils.h"
#include "signin/HomePageLayer.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabWidget.h"
#include "ui/UIText.h"

#include <cstdlib>

namespace {

using namespace home_test;

using webapi_test::Pixel;
using webapi_test::nearColour;

class HomePageWindow : public HomeTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("home page"));
        HomeTest::SetUp();
    }
    void TearDown() override {
        if (!window.isOpen()) return;
        HomeTest::TearDown();
    }

    void capture(const std::string& name) {
        pump.frames(2);
        ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/" + name));
    }
    Pixel at(float x, float y) const { return window.at(x, y); }

    // Pixels of a design rectangle, sampled every 1.5 design pixels (one
    // window pixel), whose colour is near `want`.
    int countNear(const WorldFrame& box, Pixel want, int tolerance) const {
        int found = 0;
        for (float y = box.bottom; y < box.top; y += 1.5f) {
            for (float x = box.left; x < box.right; x += 1.5f) {
                if (nearColour(at(x, y), want, tolerance)) ++found;
            }
        }
        return found;
    }

    webapi_test::TestWindow window;
};

TEST_F(HomePageWindow, TheHeaderTheTabTitlesAndABigAndALittleTile) {
    // One page of a big tile and a little one; the second tab is the default.
    serveIndex(index({tab("推荐", 1, {module(900, {item(1, 0, 0, 400, 400), item(2, 500, 200, 150, 150)})}),
                      tab("赛车", 2, {module(900, {item(3, 0, 0, 400, 400)})})},
                     1));
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_EQ(selectedTab(), 0);
    capture("home_page.png");

    // The header row for balances of narrow text: W = 189 + 28 + 189, so the
    // gold button ends at 1827, the coin field at 1827 - 189 - 13 and the
    // head picture is centred at x0 = 1776 - W.
    const float w = 189 + 28 + 189;
    const float x0 = 1776 - w;
    EXPECT_TRUE(nearColour(at(1827 - 189 - 16 + 20, 1000), {0xF1, 0xC4, 0x0F}, 30)) << "the gold coin";
    EXPECT_TRUE(nearColour(at(1827 - w + (w - 189 - 13) - 189, 1000), {0x3D, 0x8B, 0xFF}, 30)) << "the coin";
    EXPECT_TRUE(nearColour(at(x0 - 198 + 24, 1000), {0xBC, 0xBC, 0xBC}, 30)) << "the message icon";

    // The titles: the selected one drawn green, the other white.
    auto* first = tabs()->getTab(0);
    auto* second = tabs()->getTab(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(countNear(NodeUtils::getWorldFrame(first), {0, 255, 0}, 60), 20) << "the selected title in green";
    EXPECT_EQ(countNear(NodeUtils::getWorldFrame(second), {0, 255, 0}, 60), 0);
    EXPECT_GT(countNear(NodeUtils::getWorldFrame(second), {255, 255, 255}, 40), 20) << "the other title in white";

    // The tiles: the background picture fills each tile's frame; the big
    // one is 400 wide, the little one 150; beside them lies the page.
    HomepageTabItem* big = tile(1);
    HomepageTabItem* little = tile(2);
    ASSERT_NE(big, nullptr);
    ASSERT_NE(little, nullptr);
    for (HomepageTabItem* one : {big, little}) {
        const WorldFrame frame = NodeUtils::getWorldFrame(one);
        const float midY = (frame.bottom + frame.top) / 2;
        EXPECT_TRUE(nearColour(at(frame.left + 12, midY), {0x2B, 0x2F, 0x3A}, 24)) << "left inside of a tile";
        EXPECT_TRUE(nearColour(at(frame.right - 12, midY), {0x2B, 0x2F, 0x3A}, 24)) << "right inside of a tile";
        EXPECT_FALSE(nearColour(at(frame.right + 6, midY), {0x2B, 0x2F, 0x3A}, 6)) << "beside a tile";
    }
    // The big tile lies on the bottom row: its mirrored copy shows beneath,
    // under a shade that lets more of it through further down.
    const WorldFrame under = NodeUtils::getWorldFrame(big);
    EXPECT_FALSE(nearColour(at(under.centerX, under.bottom - 90), at(1700, under.bottom - 90), 4)) << "the reflection";
    EXPECT_NEAR(NodeUtils::getWorldFrame(big).right - NodeUtils::getWorldFrame(big).left, 400, 1);
    EXPECT_NEAR(NodeUtils::getWorldFrame(little).right - NodeUtils::getWorldFrame(little).left, 150, 1);
}

}  // namespace
