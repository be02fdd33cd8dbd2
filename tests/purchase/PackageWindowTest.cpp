// The bundle page in a real window (run under Xvfb with Mesa's software
// OpenGL): the picture is written beside the test and checked at chosen
// points.
#include <cstdlib>
#include <string>

#include "PurchaseTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "base/CCDirector.h"
#include "purchase/PackageScene.h"

namespace {

using namespace purchase_test;
using webapi_test::Pixel;

class PackageWindow : public webapi_test::InWindow<PurchaseFixture> {
protected:
    PackageWindow() : InWindow("bundle") {}
};

int brightness(const Pixel& p) { return p[0] + p[1] + p[2]; }

// The masks that darken the page's picture under the words (the lower 720
// and the left 1280 design pixels) fade out towards their ends: no step in
// the brightness where one ends.
TEST_F(PackageWindow, TheMasksFadeOutWithoutASeamWhereTheyEnd) {
    api.answer("GameList", "game_pack",
               R"({"ret":0,"msg":"","pack":{"pack_id":3,"pack_name":"经典合集","summary":"","bg_pic":"",)"
               R"("forbid_gift":0,"games":[],"chargepoints":[]}})");
    PackageScene* scene = PackageScene::create(3);
    ASSERT_NE(scene, nullptr);
    cocos2d::Director::getInstance()->pushScene(scene);
    ASSERT_TRUE(pumpUntil([&] { return scene->isRunning() && !queriesOf("game_pack").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    captureTo(PACKAGE_SCREENSHOT, 3);
    // Across the lower mask's top end, right of the left mask: 24 design
    // pixels below it and just above it differ by no more than the page's
    // own picture does.
    for (float x : {1500.0f, 1800.0f}) {
        const int inside = brightness(at(x, 720 - 24));
        const int above = brightness(at(x, 720 + 2));
        EXPECT_LT(above - inside, 8) << "the lower mask's end at x " << x << ": " << above << " over " << inside;
    }
    // Across the left mask's right end, above the lower mask.
    for (float y : {800.0f, 1000.0f}) {
        const int inside = brightness(at(1280 - 24, y));
        const int beyond = brightness(at(1280 + 2, y));
        EXPECT_LT(beyond - inside, 8) << "the left mask's end at y " << y << ": " << beyond << " over " << inside;
    }
}

}  // namespace
