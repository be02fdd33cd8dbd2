// The save page and the save market drawn in a real window (under Xvfb with
// Mesa's software OpenGL), compared at chosen pixels: the serial's header, a
// card with its remark banner, an uploading card and an empty slot; the
// market's coupon serial with its price rows and buttons. The pictures are
// kept beside the test for a look.
#include <cstdlib>

#include "SavesTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTextureCache.h"
#include "saves/SaveMarketLayer.h"
#include "saves/SaveMarketScene.h"
#include "saves/SaveScene.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/FocusManager.h"

namespace saves_test {
namespace {

using webapi_test::Pixel;
using webapi_test::nearColour;

class SaveWindow : public webapi_test::InWindow<SavesFixture> {
protected:
    SaveWindow() : InWindow("save page") {}

    void TearDown() override {
        if (!window.isOpen()) return;
        InWindow::TearDown();
        cocos2d::SpriteFrameCache::destroyInstance();
        cocos2d::TextureCache::destroyInstance();
    }
};

TEST_F(SaveWindow, TheSavePageShowsItsSerialAndCards) {
    Json::Value serials(Json::arrayValue);
    Json::Value serial = serialJson(1, 500, 2);
    serial["gamesaveinfo"][0]["desc"] = "通关前";
    serial["gamesaveinfo"][1]["upload_time"] = 0;
    serials.append(serial);
    serveSerials(serials);
    openSavePage();
    // The focus look is the pressed look: leave the cards at rest.
    FocusManager::setFocus(nullptr);
    pump.frames(3);
    ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/save-page.png"));

    // The row starts after a 66-wide spacer; cards are 298 apart, their info
    // card 275 x 160 from y 373, the banner above it up to y 573.
    EXPECT_TRUE(nearColour(window.at(66 + 298 + 20, 393), {0x2B, 0x2F, 0x3A})) << "the uploading card";
    EXPECT_TRUE(nearColour(window.at(66 + 20, 393), {0x2B, 0x2F, 0x3A})) << "the card with a remark";
    EXPECT_TRUE(nearColour(window.at(66 + 596 + 1, 453), {0x4A, 0x50, 0x60}, 30)) << "the empty slot's frame";
    // The remark's white text stands in the banner's strip above the card.
    auto whiteInStrip = [&](float left) {
        for (float x = left + 90; x < left + 190; x += 1) {
            for (float y = 555; y < 580; y += 1) {
                if (nearColour(window.at(x, y), {255, 255, 255}, 60)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(whiteInStrip(66)) << "the remark in its banner";
    EXPECT_FALSE(whiteInStrip(66 + 298)) << "no banner without a remark";
    EXPECT_TRUE(nearColour(window.at(762, 806), {0x1E, 0x21, 0x29})) << "the serial's default cover";
}

TEST_F(SaveWindow, TheMarketShowsACouponSerialWithItsPriceAndButtons) {
    Json::Value coupon = serialJson(1, 100, 0);
    coupon["is_sale"] = 1;
    coupon["chargepoint_id"] = 11;
    coupon["left_trial_time"] = 600;
    coupon["content"] = "<p>一份通关存档</p>";
    coupon["chargepoint"]["id"] = 1011;
    coupon["chargepoint"]["gold"] = 50;
    coupon["chargepoint"]["less_gold"] = 40;
    coupon["chargepoint"]["origin_gold"] = 80;
    coupon["chargepoint"]["buy_way"] = "coupon";
    Json::Value other = serialJson(2, 0, 0);
    other["is_buy"] = 1;
    Json::Value serials(Json::arrayValue);
    serials.append(coupon);
    serials.append(other);
    serveSerials(serials);
    auto* scene = SaveMarketScene::create(kGameId, 0);
    director()->pushScene(scene);
    SaveMarketLayer* market = scene->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return market->getSerials().size() == 2; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    // A click on the coupon serial puts the focus on its first button, try.
    pressWidget(market->cellButton(0));
    pump.frames(3);
    ASSERT_TRUE(window.capture(std::string(ZERVA_SHOT_DIR) + "/save-market.png"));

    // The row at y 663: try (focused, the pressed look), buy and gift at rest.
    EXPECT_TRUE(nearColour(window.at(1011 + 20, 663 + 20), {0x1E, 0x8E, 0x3E})) << "try, focused";
    EXPECT_TRUE(nearColour(window.at(1287 + 20, 663 + 20), {0x2B, 0x2F, 0x3A})) << "buy";
    EXPECT_TRUE(nearColour(window.at(1563 + 20, 663 + 20), {0x2B, 0x2F, 0x3A})) << "gift";
    // The buttons stand apart: the page shows between them.
    for (float gap : {1011.0f + 276 - 4, 1287.0f + 276 - 4}) {
        EXPECT_FALSE(nearColour(window.at(gap, 663 + 64), {0x1E, 0x8E, 0x3E}, 20)) << gap;
        EXPECT_FALSE(nearColour(window.at(gap, 663 + 64), {0x2B, 0x2F, 0x3A}, 6)) << gap;
    }
    // The serial has no cover: the default frame fills the cover's place.
    EXPECT_TRUE(nearColour(window.at(500 + 248, 688 + 140), {0x1E, 0x21, 0x29})) << "the default cover";
    // The coupon mark stands after the struck full price.
    const cocos2d::Vec2 icon = market->getCouponIcon()->getPosition();
    const float iconWidth = market->getCouponIcon()->getContentSize().width;
    // Its red ground, beside the word painted on its middle.
    EXPECT_TRUE(nearColour(window.at(icon.x + iconWidth * 0.15f, icon.y), {0xE7, 0x4C, 0x3C})) << "the coupon mark";
    // The list lies on its own dark strip, 460 wide.
    EXPECT_TRUE(nearColour(window.at(230, 400), {0x11, 0x13, 0x18}, 16)) << "the list's strip";
    EXPECT_FALSE(nearColour(window.at(480, 400), {0x11, 0x13, 0x18}, 4)) << "the page beside the strip";
    // The price is written in gold, the coin after it.
    const cocos2d::Vec2 coin = market->getCoinIcon()->getPosition();
    const float coinWidth = market->getCoinIcon()->getContentSize().width;
    EXPECT_TRUE(nearColour(window.at(coin.x + coinWidth / 2, coin.y), {0xF1, 0xC4, 0x0F}, 20)) << "the coin";
    auto goldIn = [&](cocos2d::Node* text) {
        const cocos2d::Vec2 at = text->getPosition();
        const cocos2d::Size size = text->getContentSize();
        for (float x = at.x; x < at.x + size.width; x += 1) {
            for (float y = at.y - size.height; y < at.y; y += 1) {
                if (nearColour(window.at(x, y), {249, 228, 61}, 40)) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(goldIn(market->getPriceText())) << "the price in gold";
    EXPECT_FALSE(goldIn(market->getOriginPriceText())) << "the full price in grey";
}

}  // namespace
}  // namespace saves_test
