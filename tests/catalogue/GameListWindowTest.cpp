// The game list page in a real window (run under Xvfb with Mesa's software
// OpenGL): its picture is written beside the suite and checked at chosen
// points.
#include <cstdlib>
#include <string>

#include "CatalogueTestSupport.h"
#include "api_support/ScreenPixels.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/GameListLayer.h"
#include "catalogue/GameListScene.h"
#include "core/NodeUtils.h"
#include "platform/CCGLViewImpl.h"
#include "renderer/CCImage.h"

namespace {

using namespace catalogue_test;
using webapi_test::nearColour;
using webapi_test::Pixel;
using webapi_test::pixelAt;

// Draws the game list page in a real OpenGL window and checks the colour of the captured picture
// at chosen points. SetUp gives the Director its GL view before the shared fixture sets itself up,
// and TearDown repeats the display check so that a skipped test doesn't tear down a fixture that
// was never set up. The test queues the categories and games before it pushes the page, pumps
// until six games are in and no waiting is left, then captures the running scene and reads its
// pixels.
class GameListWindow : public CatalogueFixture {
protected:
    void SetUp() override {
        // Skipping leaves SetUp at once and the test body is not run, but googletest still calls
        // TearDown.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (ctest runs this suite under Xvfb)";
        cocos2d::GLView* view = cocos2d::GLViewImpl::createWithRect("game list", cocos2d::Rect(0, 0, 1280, 720));
        // A null view casts to null too, so this one check covers a window that did not open as
        // well as a view of another kind.
        ASSERT_NE(dynamic_cast<cocos2d::GLViewImpl*>(view), nullptr) << "a display exists but no GL window opens";
        cocos2d::Director::getInstance()->setOpenGLView(view);
        CatalogueFixture::SetUp();
    }
    void TearDown() override {
        if (std::getenv("DISPLAY")) CatalogueFixture::TearDown();
    }
};

TEST_F(GameListWindow, TheTabsTheGridAndItsTilesShow) {
    Json::Value categories(Json::arrayValue);
    const char* names[] = {"动作", "我的游戏", "赛车", "格斗"};
    // Ids and names pair by index: the second tab gets id 8, the third id 2. Both arrays must keep
    // as many entries as the loop below runs through.
    const int ids[] = {1, 8, 2, 3};
    for (int i = 0; i < 4; ++i) {
        Json::Value category;
        category["cat_id"] = ids[i];
        category["cat_name"] = names[i];
        categories.append(category);
    }
    api.answer("Client", "gamecat_list", listAnswer(categories, "categories"));
    Json::Value games(Json::arrayValue);
    for (int i = 0; i < 6; ++i) {
        Json::Value entry = game(1001 + i, "游戏" + std::to_string(i + 1));
        Json::Value price;
        price["origin_coin"] = 100;
        price["raw_coin"] = 80;
        // The first game alone gets a price pair. 80 of 100 is a reduction of 20 percent, which
        // gives its tile the badge looked for below at (508, 950).
        if (i == 0) entry["chargepoints"].append(price);
        entry["vip_level"] = i == 1 ? 1 : 0;
        games.append(entry);
    }
    api.answer("GameList", "game_cat", listAnswer(games));
    GameListScene* scene = push(GameListScene::create());
    GameListLayer* layer = scene->getLayer();
    // The grid may still be null while the page is being filled, so it is tested before its games
    // are counted.
    ASSERT_TRUE(pumpUntil([&] { return layer->getCurrentGrid() && layer->getCurrentGrid()->getGames().size() == 6; }));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(5);

    bool captured = false;
    // The lambda writes to a local by reference and the flag is read right after the call, so the
    // capture has to finish before captureNode() returns. A failed ASSERT leaves just the lambda;
    // the flag then stays false and the check after it fails as well.
    NodeUtils::captureNode(cocos2d::Director::getInstance()->getRunningScene(), false, [&](cocos2d::Image* image) {
        ASSERT_NE(image, nullptr);
        captured = true;
        EXPECT_TRUE(image->saveToFile(GAMELIST_SCREENSHOT, false));
        EXPECT_TRUE(nearColour(pixelAt(image, 700, 860), {43, 47, 58})) << "the first tile's cover while its picture is awaited";
        EXPECT_TRUE(nearColour(pixelAt(image, 508, 950), {230, 126, 34})) << "its discount badge at the top left";
        EXPECT_TRUE(nearColour(pixelAt(image, 70, 992), {43, 47, 58})) << "the search button above the tabs";
        const Pixel column = pixelAt(image, 30, 300);
        // The three channels together must stay below 120, an average of 40, so the column may
        // have a tint as long as it is dark.
        EXPECT_LT(column[0] + column[1] + column[2], 3 * 40) << "the dark category column";
    });
    EXPECT_TRUE(captured);
}

}  // namespace
