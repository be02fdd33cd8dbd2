// The VIP purchase dialog over the VIP privileges page in a real window (run
// under Xvfb with Mesa's software OpenGL): the pictures are written beside
// the test and checked at chosen points.
#include <cstdlib>
#include <string>

#include "PurchaseTestSupport.h"
#include "VipTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "base/CCDirector.h"
#include "purchase/BuyVipDialog.h"
#include "purchase/BuyVipScene.h"
#include "ui/CocosGUI.h"

namespace {

using namespace purchase_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

// The dialog's panel (1149 x 786) stands centred on the design screen.
constexpr float kPanelLeft = 385.5f;
constexpr float kPanelBottom = 147;

class VipWindow : public PurchaseFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under scripts/xvfb-test)";
        ASSERT_TRUE(window.open("vip"));
        PurchaseFixture::SetUp();
    }
    void TearDown() override {
        if (window.isOpen()) PurchaseFixture::TearDown();
    }

    webapi_test::TestWindow window;
};

TEST_F(VipWindow, ThePurchaseDialogStandsOverThePrivilegesPage) {
    api.answer("VipPage", "index", R"({"ret":0,"msg":"ok","content":[]})");
    api.answer("money", "svip_vip_chargepoints", vip_test::offersBody(3, 0, 2));
    BuyVipScene* scene = BuyVipScene::create();
    ASSERT_NE(scene, nullptr);
    cocos2d::Director::getInstance()->pushScene(scene);
    ASSERT_TRUE(pumpUntil([&] { return runningPage() == scene && !queriesOf("index").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT ".page.png"));
    // The buy button of the left column, (54, 780) and 372 x 96, holds the
    // focus: its bright gold look.
    const Pixel button = window.at(54 + 30, 780 + 48);
    EXPECT_TRUE(nearColour(button, {0xF1, 0xC4, 0x0F}, 24)) << "the page's focused buy button";
    // The SVIP tier button under it in its plain look.
    EXPECT_TRUE(nearColour(window.at(54 + 30, 270 + 80), {0x3A, 0x2A, 0x12}, 24)) << "the SVIP button";

    click(scene->getBuyButton());
    BuyVipDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = shown<BuyVipDialog>();
        return dialog && !dialog->isLoading();
    }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(VIP_SCREENSHOT));

    const Pixel shaded = window.at(54 + 30, 780 + 48);
    EXPECT_LT(shaded[0] + shaded[1] + shaded[2], button[0] + button[1] + button[2]) << "the shade over the page";
    EXPECT_TRUE(nearColour(window.at(960, kPanelBottom + 685 + 38), {0x1E, 0x21, 0x29}, 20)) << "the title bar";
    // The price frame's box, normal look, between the captions and the prices.
    EXPECT_TRUE(nearColour(window.at(kPanelLeft + 600, kPanelBottom + 210), {0x26, 0x2A, 0x33}, 20))
        << "the price frame";
    // Two tabs: the selected SVIP tab's bar at 248.5, the VIP tab's at 573.5.
    const Pixel svipBar = window.at(kPanelLeft + 248.5f + 2, kPanelBottom + 600);
    const Pixel vipBar = window.at(kPanelLeft + 573.5f + 2, kPanelBottom + 600);
    EXPECT_GT(svipBar[1], vipBar[1] + 40) << "the selected tab's bar is framed green";
}

}  // namespace
