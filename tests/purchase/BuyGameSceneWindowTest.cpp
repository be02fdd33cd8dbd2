// The buy-game page with its three tabs in a real window (run under Xvfb
// with Mesa's software OpenGL): the picture is written beside the test and
// checked at chosen points.
#include <string>

#include <json/reader.h>
#include <json/value.h>

#include "PurchaseTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "base/CCDirector.h"
#include "purchase/BuyGameScene.h"
#include "purchase/BuyGameSceneInfoLayout.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

namespace {

using namespace purchase_test;
using webapi_test::nearColour;
using webapi_test::Pixel;

class BuyGameSceneWindow : public webapi_test::InWindow<PurchaseFixture> {
protected:
    BuyGameSceneWindow() : InWindow("buy game page") {}
};

TEST_F(BuyGameSceneWindow, ThePageShowsItsThreeTabsAndTheGoldPanel) {
    api.answer("GameList", "recommend",
               R"({"ret":0,"msg":"","label":"推荐礼包","data":[{"id":31,"name":"豪华礼包","gold":75,"origin_gold":100}]})");
    const std::string game =
        R"({"game_id":42,"game_name":"星际赛车","vip_level":2,"svip_level":0,"forbid_gift":0,"chargepoints":[)"
        R"({"id":1,"show_name":"七天畅玩","gold":80,"origin_gold":100,"less_gold":60,"coin":800,"origin_coin":800,)"
        R"("deadline_time_increase":604800},)"
        R"({"id":2,"show_name":"三十天畅玩","gold":200,"origin_gold":200,"coin":1800,"origin_coin":1800,)"
        R"("deadline_time_increase":2592000}],)"
        R"("point_card":[{"id":9,"name":"月卡","show_name":"点卡","gold":30,"origin_gold":30}]})";
    Json::Value value;
    ASSERT_TRUE(Json::Reader().parse(game, value));
    ptc::gameinfo_entity record;
    record.decode(value);
    BuyGameScene* scene = BuyGameScene::create(record);
    ASSERT_NE(scene, nullptr);
    cocos2d::Director::getInstance()->pushScene(scene);
    ASSERT_TRUE(pumpUntil([&] { return scene->isRunning(); }));
    ASSERT_TRUE(pumpUntil([&] { return !queriesOf("recommend").empty(); }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_EQ(scene->getTabTitles().size(), 3u);
    keysInUse();
    FocusManager::setFocus(scene->tabButton(0));
    captureTo(BUY_GAME_PAGE_SCREENSHOT, 3);

    // The focused gold tab (300 x 75 around (230, 891.5)) wears the green
    // pressed picture over the dark column.
    const Pixel tab = at(300, 880);
    EXPECT_GT(tab[1], tab[0] + 15) << "the focused tab's green";
    const Pixel column = at(230, 400);
    EXPECT_LT(column[0] + column[1] + column[2], 3 * 40) << "the dark left column";
    // The gold panel's first row on its frame (rows from the panel's top,
    // 118 high, from x 506).
    EXPECT_TRUE(nearColour(at(473 + 33 + 800, 900), {0x2B, 0x2F, 0x3A}, 20)) << "the first row's background";
    EXPECT_TRUE(scene->getLayouts()[0]->isVisible());
    EXPECT_FALSE(scene->getLayouts()[1]->isVisible());
}

}  // namespace
