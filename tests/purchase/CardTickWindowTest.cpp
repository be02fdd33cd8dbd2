// The cards and coupons page in a real window (run under Xvfb with Mesa's
// software OpenGL): one usable and one used coupon whose pictures come from
// the HTTP test server; the used one's picture is drawn grey. The picture is
// written beside the test and checked at chosen points.
#include <string>

#include "CouponTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "http/HttpTestServer.h"
#include "purchase/CardTickManagerScene.h"

namespace {

using namespace purchase_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class CardTickWindow : public webapi_test::InWindow<CouponFixture> {
protected:
    CardTickWindow() : InWindow("cards and coupons") {}
    void SetUp() override {
        InWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(pictures.start());
        pictures.setReply("/coupon.png",
                          testserver::HttpTestReply::text(200, webapi_test::solidPng(272, 190, 220, 40, 40)));
    }
    void TearDown() override {
        InWindow::TearDown();
        pictures.stop();
    }
    testserver::HttpTestServer pictures;
};

bool red(const Pixel& p) { return p[0] > p[1] + 100 && p[0] > p[2] + 100; }
bool grey(const Pixel& p) { return std::abs(p[0] - p[1]) < 24 && std::abs(p[1] - p[2]) < 24 && p[0] > 40; }

TEST_F(CardTickWindow, AUsableCouponShowsItsPictureInColourAndAUsedOneInGrey) {
    const std::string pic = R"(,"pic":")" + pictures.url("/coupon.png") + R"(")";
    api.answer("Coupon", "coupon_center",
               R"({"ret":0,"msg":"","result":[{"index":0,"title":"游戏券","item":)" +
                   listOf({coupon({1, "拳皇兑换券", R"(,"status":0,"coupon_status":0,"is_new":1)" + pic}),
                           coupon({2, "畅玩十小时", R"(,"status":0,"coupon_status":1,"buy_info":"已用于拳皇")" + pic})}) +
                   R"(},{"index":1,"title":"时长券","item":[]}]})");
    cocos2d::Director::getInstance()->pushScene(CardTickManagerScene::create());
    ASSERT_TRUE(pumpUntil([this] { return !sent("coupon_center").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // The list at (448, 123), 902 high, its rows from x 518: the first
    // row's picture is centred at (654, 883), the second's at (654, 669).
    const cocos2d::Vec2 usablePicture(654, 883);
    const cocos2d::Vec2 usedPicture(654, 669);
    // The pictures arrive and are decoded on workers: draw until both show.
    const bool drawn = pumpUntil([&] {
        captureTo(CARD_TICK_SCREENSHOT);
        return red(at(usablePicture.x, usablePicture.y)) && grey(at(usedPicture.x, usedPicture.y));
    });
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(red(at(usablePicture.x, usablePicture.y))) << "the usable coupon's picture in its colours";
    EXPECT_TRUE(grey(at(usedPicture.x, usedPicture.y))) << "the used coupon's picture in grey";
    EXPECT_TRUE(nearColour(at(1500, 640), {0x2B, 0x2F, 0x3A}, 30)) << "the used row's background";
    const Pixel column = at(200, 500);
    EXPECT_LT(column[0] + column[1] + column[2], 3 * 60) << "the dark page behind the category column";
}

}  // namespace
