// The save page drawn in a real window (under Xvfb with Mesa's software
// OpenGL), compared at chosen pixels: the serial's header, a card with its
// remark banner, an uploading card and an empty slot. The picture is kept
// beside the test for a look.
#include <cstdlib>

#include "SavesTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "2d/CCSpriteFrameCache.h"
#include "renderer/CCTextureCache.h"
#include "saves/SaveScene.h"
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

}  // namespace
}  // namespace saves_test
