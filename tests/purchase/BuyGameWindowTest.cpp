// The buy-game dialog with the coupon choice over it, and opened by keys with
// its gold tab lit, in a real window (run under Xvfb with Mesa's software
// OpenGL): the pictures are written beside the test and checked at chosen points.
#include <cstdlib>
#include <string>
#include <vector>

#include "PurchaseTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "purchase/BuyGameDialog.h"
#include "purchase/DiscountCouponDialog.h"
#include "ui/BuyTitlteBtn.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class PurchaseWindow : public webapi_test::InWindow<PurchaseFixture> {
protected:
    PurchaseWindow() : InWindow("buy game") {}
};

TEST_F(PurchaseWindow, TheCouponChoiceStandsOverTheBuyGameDialog) {
    std::vector<ptc::chargepoint_entity> points;
    for (int i = 1; i <= 3; ++i) {
        ptc::chargepoint_entity p;
        p.set_id(i);
        p.set_show_name("畅玩 " + std::to_string(i * 10) + " 小时");
        p.set_gold(i * 30);
        p.set_origin_gold(i * 40);
        p.set_coin(i * 300);
        p.set_deadline_time_increase(i * 86400);
        ptc::chargepoint_coupon_entity coupon;
        coupon.set_title("满30减10");
        coupon.set_time_str("2027-01-31到期");
        coupon.set_gold(i * 30 - 10);
        coupon.set_save_gold(10);
        coupon.set_user_coupon_id(100 + i);
        p.mutable_coupon().push_back(coupon);
        points.push_back(p);
    }
    BuyGameDialog* buy = BuyGameDialog::create(nullptr, points, nullptr, true);
    ASSERT_NE(buy, nullptr);
    buy->show();
    pump.frames(3);
    ASSERT_TRUE(window.capture(BUY_GAME_SCREENSHOT ".under.png"));
    // The buy-game panel alone: the green bar under the gold tab (panel
    // (250, 591), 16 high, of a panel whose corner stands at (386.5, 147))
    // and the grey one under the coin tab.
    const Pixel goldBar = window.at(386.5f + 400, 147 + 599);
    EXPECT_GT(goldBar[1], goldBar[0] + 60) << "the gold tab's bar is green";
    EXPECT_TRUE(nearColour(window.at(386.5f + 700, 147 + 599), {0x3A, 0x40, 0x4C}, 16)) << "the coin tab's bar";

    // A keyboard user opens the first tile's coupons.
    keysInUse();
    auto* coupons = dynamic_cast<cocos2d::ui::Widget*>(buy->getGoldRow()->getItems().at(0)->getChildByName("coupon"));
    FocusManager::setFocus(coupons);
    pressFocused(coupons);
    pump.frames(3);
    ASSERT_NE(shown<DiscountCouponDialog>(), nullptr);
    EXPECT_EQ(shown<BuyGameDialog>(), buy) << "the buy-game dialog waits under the coupon choice";
    ASSERT_TRUE(window.capture(BUY_GAME_SCREENSHOT));

    // The coupon choice's panel (1149 x 786, centred) with its title bar
    // covers the buy-game dialog; its first row holds the focus, drawn
    // green; the screen's corner shows the shades of both dialogs.
    const Pixel corner = window.at(40, 40);
    EXPECT_LT(corner[0] + corner[1] + corner[2], 3 * 40) << "two shades over the page";
    EXPECT_TRUE(nearColour(window.at(960, 1080 - 147 - 38), {0x1E, 0x21, 0x29}, 20)) << "the title bar";
    const Pixel row = window.at(385.5f + 90 + 20, 147 + 65 + 576 - 59);
    EXPECT_GT(row[1], row[0] + 20) << "the focused row's green highlight";
    EXPECT_TRUE(nearColour(window.at(385.5f + 90 + 10, 147 + 65 + 576 - 118 - 59), {0x2B, 0x2F, 0x3A}, 30))
        << "the second row on the list's background";
}

TEST_F(PurchaseWindow, OpenedByKeysTheGoldTabStandsInAGreenFrame) {
    ptc::chargepoint_entity point;
    point.set_id(1);
    point.set_show_name("畅玩 1 小时");
    point.set_gold(6);
    point.set_origin_gold(6);
    point.set_coin(60);
    point.set_origin_coin(60);
    point.set_deadline_time_increase(3600);
    keysInUse();
    BuyGameDialog* buy = BuyGameDialog::create(nullptr, {point, point}, nullptr, true);
    ASSERT_NE(buy, nullptr);
    buy->show();
    captureTo(BUY_GAME_SCREENSHOT ".lit.png", 3);
    ASSERT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(buy->getGoldTab()));
    // The gold tab (panel (262, 592), 325 x 76, in a panel whose corner
    // stands at (386.5, 147)) in a frame 12 outside it: its left, right and
    // top edges green; the coin tab beside it has none.
    const auto green = [](Pixel p) { return p[1] > 180 && p[1] > p[0] + 100 && p[1] > p[2] + 80; };
    const float left = 386.5f + 262 - 12 + 2;
    const float right = 386.5f + 262 + 325 + 12 - 2;
    const float top = 147 + 592 + 76 + 12 - 2;
    EXPECT_TRUE(green(at(left, 147 + 640))) << "the frame's left edge";
    EXPECT_TRUE(green(at(right, 147 + 640))) << "the frame's right edge";
    EXPECT_TRUE(green(at(386.5f + 300, top))) << "the frame's top edge";
    EXPECT_FALSE(green(at(386.5f + 587 + 325 + 12 - 2, 147 + 640))) << "no frame round the coin tab";

    // Down lights the first tile: the frame goes with the focus.
    release(cocos2d::EventKeyboard::KeyCode::KEY_DOWN_ARROW);
    captureTo(BUY_GAME_SCREENSHOT ".tile.png", 3);
    EXPECT_FALSE(green(at(left, 147 + 640))) << "the frame stays on the tab";
}

}  // namespace
