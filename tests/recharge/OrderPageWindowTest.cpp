// An order page with its QR code in a real window (run under Xvfb with
// Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points, and the code on screen reads back with zbar.
#include <cstdlib>
#include <string>
#include <vector>

#include "QrReader.h"
#include "RechargeTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "recharge/QQPayRechargeScene.h"
#include "recharge/RechargePayBaseLayer.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"

namespace {

using namespace recharge_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class OrderPageWindow : public webapi_test::InWindow<RechargeFixture> {
protected:
    OrderPageWindow() : InWindow("order page") {}
};

TEST_F(OrderPageWindow, AnOrderPageShowsItsQrCodeOrderAndButtons) {
    QQPayRechargeScene* page = open(QQPayRechargeScene::create("30.00", ""));
    ASSERT_NE(page, nullptr);
    AnyImageView* qr = page->getLayer()->getQrImageView();
    ASSERT_TRUE(pumpUntil([&] { return qr->hasTexture(); }));
    pump.frames(3);
    ASSERT_TRUE(window.capture(ORDER_PAGE_SCREENSHOT));
    const cocos2d::Image* frame = window.frame();

    // The QR view stands at (960, 600), 369 wide, the service's picture of 41
    // modules (8 pixels each) stretched to 9 a module: the white quiet zone,
    // then the top-left finder's dark ring, light ring and dark centre.
    EXPECT_TRUE(nearColour(at(782, 778), {255, 255, 255}, 16)) << "the quiet zone";
    EXPECT_TRUE(nearColour(at(817, 743), {0, 0, 0}, 16)) << "the finder's ring";
    EXPECT_TRUE(nearColour(at(825, 735), {255, 255, 255}, 16)) << "the finder's light ring";
    EXPECT_TRUE(nearColour(at(843, 717), {0, 0, 0}, 16)) << "the finder's centre";
    EXPECT_TRUE(nearColour(at(125, 872), {0x1E, 0x8E, 0x3E}, 16)) << "the title strip";
    EXPECT_TRUE(nearColour(at(812, 168), {0x1E, 0x8E, 0x3E}, 16)) << "the change-order button with the focus";
    const Pixel panel = at(600, 450);
    EXPECT_LT(panel[0] + panel[1] + panel[2], 3 * 70) << "the dark order panel";
    // What a phone's camera makes of the screen.
    const std::string payAddress = service.mediaUrl() + "/orders/pay?order=" + page->getOrderNo();
    EXPECT_EQ(qrtest::read(frame->getData(), frame->getWidth(), frame->getHeight()),
              std::vector<std::string>{payAddress});
}

}  // namespace
