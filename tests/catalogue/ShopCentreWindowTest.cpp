// The shop centre's head list in a real window (run under Xvfb with Mesa's
// software OpenGL): the user's avatar, served by the HTTP test server, shows
// through the ring of each head goods picture; the picture is written beside
// the suite and checked at chosen points.
#include <cstdlib>
#include <string>
#include <vector>

#include "ShopCentreSupport.h"
#include "api_support/ScreenPixels.h"
#include "catalogue/GameShopHeadListView.h"
#include "catalogue/GameShopListItemLayout.h"
#include "catalogue/GameShopListLayer.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/GameShopRow.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "http/HttpTestServer.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"
#include "ui/AnyImageView.h"

namespace {

using namespace catalogue_test;
using webapi_test::nearColour;
using webapi_test::pixelAt;

// A square picture; with `ring`, only a band around the edge is painted and
// the middle stays transparent, as a head frame is.
std::string png(int side, unsigned char r, unsigned char g, unsigned char b, bool ring) {
    std::vector<unsigned char> rgba(static_cast<size_t>(side * side * 4));
    const float centre = static_cast<float>(side) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The half moves the sample to the middle of the pixel, so the picture is symmetrical
            // about its centre.
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            // Compares squared distances, which saves the root. For side 96 the centre is 48 and
            // the clear circle has a radius of 38.4: a pixel 30 from the centre stays transparent,
            // one 45 away is painted, and so are the corners.
            const bool painted = !ring || dx * dx + dy * dy > (centre * 0.8f) * (centre * 0.8f);
            unsigned char* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = painted ? 255 : 0;
        }
    }
    const auto encoded = cocos2d::Image::encodePNG(rgba.data(), side, side, true);
    // Built from the range, because PNG data contains zero bytes that would end a C string early.
    return std::string(encoded.begin(), encoded.end());
}

// Runs the shop in a real GL window and serves its pictures from a local HTTP server, so that the
// drawn pixels can be checked.
class ShopCentreWindow : public ShopCentreFixture {
protected:
    void SetUp() override {
        // The skip returns before the base fixture is set up, so `TearDown` has to test the same
        // variable.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under Xvfb)";
        cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("shop centre", cocos2d::Rect(0, 0, 1280, 720));
        ASSERT_NE(dynamic_cast<cocos2d::GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
        // The window comes before the rest of the set-up, since textures and drawing need its GL
        // context.
        cocos2d::Director::getInstance()->setOpenGLView(view);
        ShopCentreFixture::SetUp();
        ASSERT_TRUE(pictures.start());
        // Avatar and frame have clearly different colours, blue and red, so one pixel tells which
        // of them is seen.
        pictures.setReply("/avatar.png", testserver::HttpTestReply::text(200, png(64, 40, 90, 220, false)));
        pictures.setReply("/frame.png", testserver::HttpTestReply::text(200, png(96, 230, 60, 40, true)));
    }
    void TearDown() override {
        // gtest calls this after a skipped `SetUp` as well; there is nothing to take down then.
        if (!std::getenv("DISPLAY")) return;
        ShopCentreFixture::TearDown();
        pictures.stop();
    }
    testserver::HttpTestServer pictures;
};

TEST_F(ShopCentreWindow, HeadGoodsShowOverTheUsersAvatar) {
    // Set before the page is created, so the cells find the avatar when they are filled.
    MyUser::setAvatar(pictures.url("/avatar.png"));
    Json::Value page(Json::arrayValue);
    for (int i = 0; i < 6; ++i) {
        // The first goods have an origin price above the price and the second have state 3, so the
        // saved picture also shows those variants. The other four are plain.
        Json::Value goods = headGoods(100 + i, 80, i == 0 ? 100 : 80, i == 1 ? 3 : 0);
        goods["goods_info"]["image"] = pictures.url("/frame.png");
        page.append(goods);
    }
    answerTabs(standardTabs());
    answerGoods({{11, {page}}});
    GameShopListScene* scene = push(GameShopListScene::create(11));
    GameShopListLayer* layer = scene->getLayer();
    // The head view does not exist until the tabs have arrived, so it is looked up anew in each
    // round. Six goods fill two rows, four and two.
    ASSERT_TRUE(pumpUntil([&] { return layer->getHeadView() && layer->getHeadView()->getRowsFilled() == 2; }));
    auto* cell = static_cast<GameShopListItemLayout*>(layer->getHeadView()->rowAt(0)->cellAt(0));
    // Both pictures come through the image cache, then get their frames.
    ASSERT_TRUE(pumpUntil([&] { return pictures.requests().size() >= 2; }));
    // A request seen by the server only means that the picture was asked for; this leaves time to
    // receive, decode and draw it.
    pump.advance(1.0);
    pump.frames(5);

    const WorldFrame frame = NodeUtils::getWorldFrame(cell);
    // A point inside the first cell, in the clear middle of its frame, counted from the cell's
    // lower left corner in world coordinates.
    const cocos2d::Vec2 centre(frame.left + 158, frame.bottom + 177);
    // Checks inside a callback that is not called would pass unnoticed, so the flag proves that it
    // ran.
    bool captured = false;
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        // Leaves only the lambda when it fails; `captured` then stays false and the test fails at
        // the end too.
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(SHOPCENTRE_SCREENSHOT, false));
        const int x = static_cast<int>(centre.x);
        const int y = static_cast<int>(centre.y);
        EXPECT_TRUE(nearColour(pixelAt(image, x, y), {40, 90, 220})) << "the user's avatar in the middle";
        // 85 to the right of the middle lies on the painted band, so the frame must be seen there
        // and not the avatar.
        EXPECT_TRUE(nearColour(pixelAt(image, x + 85, y), {230, 60, 40})) << "the goods' ring around it";
        const webapi_test::Pixel column = pixelAt(image, 30, 300);
        // The three channels must add up to less than 120, an average below 40, which accepts any
        // dark colour.
        EXPECT_LT(column[0] + column[1] + column[2], 3 * 40) << "the dark tab column";
    });
    EXPECT_TRUE(captured);
}

}  // namespace
