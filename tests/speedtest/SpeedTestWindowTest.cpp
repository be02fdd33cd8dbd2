// The region page, the best-region choice and a single test's result in a
// real window (run under Xvfb with Mesa's software OpenGL): their pictures
// are written beside the test and checked at chosen points.
#include <cstdlib>
#include <string>

#include "SpeedDialogSupport.h"
#include "api_support/ScreenPixels.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "speedtest/SpeedBestRegionSelectDialog.h"
#include "speedtest/SpeedLayer.h"
#include "speedtest/SpeedSingleTestDialog.h"
#include "speedtest/SpeedTestDialogSuccess.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"

namespace {

using namespace speedtest_test;

using webapi_test::nearColour;
using webapi_test::Pixel;

class SpeedTestWindow : public webapi_test::InWindow<SpeedDialogFixture> {
protected:
    SpeedTestWindow() : InWindow("speed test") {}

    // Draws a frame, keeps it and writes it beside the test.
    void capture(const char* path) { captureTo(path); }

    // Captured points of a design box (left, bottom, width, height), one a
    // screen pixel, that are light enough to be the white words of a mark.
    int lightIn(float left, float bottom, float width, float height) const {
        int light = 0;
        for (float y = bottom; y < bottom + height; y += 1.5f) {
            for (float x = left; x < left + width; x += 1.5f) {
                const Pixel p = at(x, y);
                light += p[0] > 190 && p[1] > 190 && p[2] > 190;
            }
        }
        return light;
    }
};

ptc::Region measured(int id, const std::string& name, int kbps, int ping) {
    ptc::Region r = region(id, name, kbps);
    r.mutable_last_speed_test().set_ping(ping);
    return r;
}

TEST_F(SpeedTestWindow, TheBestRegionChoiceShowsThreeCardsWithTheFirstInFocus) {
    auto* dialog = SpeedBestRegionSelectDialog::create(
        {measured(2, "华北一区", 6000, 31), measured(1, "华东一区", 12800, 18), measured(3, "华南一区", 3000, 45)},
        SpeedBestRegionSelectDialog::kModeRegionList, nullptr, false);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    pump.frames(3);
    ASSERT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(dialog->getCards().at(0)));

    // The panel stands centred: its corner at (410, 172.5), the cards 400
    // high from y 222.5, the first from x 463.5, the second from 808.5.
    capture(SPEEDTEST_SCREENSHOT);
    EXPECT_TRUE(nearColour(at(465, 422), {49, 237, 77})) << "the focused card's green frame";
    EXPECT_TRUE(nearColour(at(829, 472), {43, 47, 58})) << "the second card's plain face";
    EXPECT_TRUE(nearColour(at(669, 402), {35, 170, 55})) << "the first card's bandwidth unit";
    EXPECT_TRUE(nearColour(at(1014, 452), {29, 141, 193})) << "the second card's ping unit";
    EXPECT_TRUE(nearColour(at(440, 812), {30, 33, 41})) << "the title strip";
    const Pixel shade = at(100, 100);
    EXPECT_LT(shade[0] + shade[1] + shade[2], 3 * 60) << "the shade around the panel";
    EXPECT_EQ(dialog->getRegions().at(0).name(), "华东一区");
}

TEST_F(SpeedTestWindow, ASingleTestsResultShowsItsPictureNumbersAndButtons) {
    script.bandwidth(4, {23, 9000});
    SpeedSingleTestDialog* dialog = SpeedSingleTestDialog::create(region(4, "华东一区"), nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->setFirstButton("设为默认", nullptr);
    dialog->setSecondButton("完成", nullptr);
    dialog->show();
    ASSERT_TRUE(pumpUntilTestEnds());
    ASSERT_EQ(dialogsWith<SpeedTestDialogSuccess>().size(), 1u);
    pump.frames(3);

    // The panel's corner at (410, 172.5): the picture centred at (960, 682.5),
    // the buttons from x 640 and 970, 128 high from y 248.5.
    capture(SPEEDTEST_RESULT_SCREENSHOT);
    EXPECT_TRUE(nearColour(at(960, 682), {35, 170, 55})) << "the success picture";
    EXPECT_TRUE(nearColour(at(990, 312), {30, 142, 62})) << "the focused button";
    EXPECT_TRUE(nearColour(at(660, 262), {43, 47, 58})) << "the first button";
}

TEST_F(SpeedTestWindow, TheRegionPageListsTheRegionsWithTheirMarksAndUnits) {
    api.answer("Client", "region_list",
               R"({"ret":0,"msg":"ok","regions":[)"
               R"({"id":1,"name":"华东一区","status":1,"last_speed_test":{"region_id":1,"kbps":12800,"ping":18}},)"
               R"({"id":2,"name":"华北一区","status":1,"last_speed_test":{"region_id":2,"kbps":6000,"ping":31}},)"
               R"({"id":3,"name":"华南一区","status":1},)"
               R"({"id":4,"name":"西南一区","status":0,"last_speed_test":{"region_id":4,"kbps":-2,"ping":-1}}]})");
    api.answer("Banner", "get_reddot_list", R"({"ret":0,"msg":"ok","red_dot_list":{"type2":[{"id":3}]}})");
    UserProfile::getInstance()->setAccountSelectServer(1, false);
    SpeedLayer* layer = pushRegionPage();
    ASSERT_NE(layer, nullptr);
    pump.frames(3);
    EXPECT_EQ(FocusManager::getFocusedWidget(), static_cast<cocos2d::ui::Widget*>(layer->getOneKeyButton()));

    // The list stands from (55, 150), 710 high, a 5 high spacer at its top:
    // the rows (118 high) centre at y 796 (the red-dot region), 678 (the
    // chosen one, measured best), 560 and 442.
    capture(SPEEDTEST_PAGE_SCREENSHOT);
    EXPECT_TRUE(nearColour(at(1705, 832), {231, 76, 60})) << "the first row's red dot";
    // The chosen mark's green disc, above the left of the tick it carries.
    EXPECT_TRUE(nearColour(at(154, 684), {49, 237, 77})) << "the chosen region's mark";
    int tick = 0;
    for (float y = 668; y < 688; y += 1.5f) {
        for (float x = 150; x < 170; x += 1.5f) tick += at(x, y)[1] < 150;
    }
    EXPECT_GT(tick, 2) << "the dark tick on the chosen region's mark";
    const float qualityX = 55 + Utils::getTextWidth("华东一区", 36) + 150;
    EXPECT_TRUE(nearColour(at(qualityX + 6, 678), {39, 188, 61})) << "the best quality picture";
    EXPECT_TRUE(nearColour(at(829, 678), {35, 170, 55})) << "the bandwidth unit";
    EXPECT_TRUE(nearColour(at(1109, 560), {29, 141, 193})) << "the ping unit";
    // The marks carry their words, in white on their colour: the quality
    // mark's 极佳, the units' Mbps and ms.
    EXPECT_GT(lightIn(qualityX, 666, 60, 24), 12) << "the quality mark's words";
    EXPECT_LT(lightIn(qualityX, 666, 60, 24), 200) << "words, not a white block";
    EXPECT_GT(lightIn(835 - 64, 666, 64, 24), 12) << "the bandwidth unit's letters";
    EXPECT_GT(lightIn(1115 - 64, 548, 64, 24), 6) << "the ping unit's letters";
    EXPECT_TRUE(nearColour(at(1665 - 125, 905), {30, 142, 62})) << "the focused one-key button";
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
}

}  // namespace
