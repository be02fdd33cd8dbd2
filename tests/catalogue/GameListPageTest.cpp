// The game list page as a user meets it: the category tabs, switching by a
// resting focus or a click, paging the grid with LT and RT, and the back key.
#include <string>
#include <vector>

#include "CatalogueTestSupport.h"
#include "base/CCEventKeyboard.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/GameListLayer.h"
#include "catalogue/GameListScene.h"
#include "catalogue/SearchScene.h"
#include "ui/DialogWaiting.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

namespace {

using namespace catalogue_test;
using cocos2d::Vec2;
using webapitest::WebApiReply;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// Drives the whole page, tabs and grid together. A test answers the category list and the games
// first, then openPage returns the layer once the page has settled.
class GameListPageTest : public CatalogueFixture {
protected:
    static Json::Value categories(std::vector<int> ids) {
        Json::Value list(Json::arrayValue);
        for (int id : ids) {
            Json::Value category;
            category["cat_id"] = id;
            category["cat_name"] = "分类" + std::to_string(id);
            category["summary"] = "";
            list.append(category);
        }
        return list;
    }
    // Every category answers with `count` games whose ids start at 100 x its id.
    void answerEveryCategory(int count) {
        // The handler builds each answer from its request, so the tabs can be visited in any order
        // and number. It captures count by value because it runs long after this function has
        // returned.
        api.handle("GameList", "game_cat", [count](const webapitest::WebApiRequest& request) {
            const long long category = request.intParam("cat", 0);
            Json::Value list(Json::arrayValue);
            // The ids tell the categories apart: category 2 with two games answers 200 and 201.
            for (int i = 0; i < count; ++i) list.append(game(static_cast<int>(category * 100 + i), "游戏"));
            return WebApiReply::json(listAnswer(list));
        });
    }
    GameListLayer* openPage(GameListScene* scene) {
        push(scene);
        // The waits follow the page's own order: the category request goes out, its answer loads
        // the layer, and then the grid's waiting dialog closes. Requests add up over a test, so
        // for a second page the first wait is already met and isLoaded does the waiting.
        EXPECT_TRUE(pumpUntil([&] { return !requestsOf("Client", "gamecat_list").empty(); }));
        EXPECT_TRUE(pumpUntil([&] { return scene->getLayer()->isLoaded(); }));
        EXPECT_TRUE(pumpUntilNoWaiting());
        pump.frames(2);
        return scene->getLayer();
    }
    static bool selected(cocos2d::ui::Button* tab) {
        // A missing tab counts as not selected, so a row that is not in the list does not crash
        // the check.
        return tab && tab->getTitleColor() == GameListLayer::kSelectedColour;
    }
    size_t gridRequests(int category) const {
        size_t count = 0;
        // Each comparison adds 0 or 1, so the sum is the number of loads of this one category.
        for (const auto& request : requestsOf("GameList", "game_cat")) count += request.intParam("cat", 0) == category;
        return count;
    }
};

TEST_F(GameListPageTest, TheFirstCategoryShowsAtOnceWithItsTabChosen) {
    api.answer("Client", "gamecat_list", listAnswer(categories({1, 2, 3}), "categories"));
    answerEveryCategory(4);
    GameListScene* scene = GameListScene::create();
    GameListLayer* layer = openPage(scene);
    EXPECT_EQ(scene->getVirtualSceneFlag(), 1);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTabList()), 3);
    EXPECT_TRUE(selected(layer->tabAt(0)));
    EXPECT_FALSE(selected(layer->tabAt(1)));
    EXPECT_EQ(layer->tabAt(0)->getTitleText(), "分类1");
    ASSERT_NE(layer->getCurrentGrid(), nullptr);
    EXPECT_EQ(layer->getCurrentGrid()->getCategoryId(), 1);
    EXPECT_EQ(layer->getCurrentGrid()->getGames().size(), 4u);
    // The grid has its games by now but leaves the focus alone, unlike a grid opened by a click on
    // a tab.
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(0)) << "the focus stays on the tabs";
    EXPECT_EQ(layer->getCurrentGrid()->getPosition(), Vec2(496, 112));
    const auto sent = requestsOf("Client", "gamecat_list");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query.rfind("m=Client&a=gamecat_list&logintoken=tok-1&deviceid=dev-1&version=", 0), 0u)
        << sent[0].query;
}

TEST_F(GameListPageTest, AnInitialCategoryIsChosenAndAnUnknownOneShowsNoGrid) {
    api.answer("Client", "gamecat_list", listAnswer(categories({1, 2, 3}), "categories"));
    answerEveryCategory(2);
    GameListLayer* known = openPage(GameListScene::create(2));
    ASSERT_NE(known->getCurrentGrid(), nullptr);
    EXPECT_EQ(known->getCurrentGrid()->getCategoryId(), 2);
    EXPECT_TRUE(selected(known->tabAt(1)));
    EXPECT_EQ(FocusManager::getFocusedWidget(), known->tabAt(1));
    // No request for category 1 means the page went straight to the given category and did not
    // show the first one on the way.
    EXPECT_EQ(gridRequests(1), 0u);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    // The answers 1, 2 and 3 do not include 9, so no tab matches and the page has nothing to
    // choose.
    GameListLayer* unknown = openPage(GameListScene::create(9));
    EXPECT_EQ(unknown->getCurrentGrid(), nullptr) << "category 9 is not listed";
    cocos2d::ui::Button* third = unknown->tabAt(2);
    // Tab index 2 is the third entry, category 3. With no grid shown yet, the click has to create
    // the first one.
    third->getClickEventListener()(third);
    ASSERT_TRUE(pumpUntilNoWaiting());
    ASSERT_NE(unknown->getCurrentGrid(), nullptr) << "the first click shows a grid";
    EXPECT_EQ(unknown->getCurrentGrid()->getCategoryId(), 3);
}

TEST_F(GameListPageTest, OnlyTheTabWhereTheFocusRestsForAWhileSwitches) {
    api.answer("Client", "gamecat_list", listAnswer(categories({1, 2, 3}), "categories"));
    answerEveryCategory(2);
    GameListLayer* layer = openPage(GameListScene::create());
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(0));
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(1));
    // Half a second is less than the 0.8 s a tab needs, so moving on must cancel the switch to
    // category 2.
    pump.advance(0.5);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2));
    // 1.2 s have passed since the focus left the first tab, but only 0.7 s on the third. A wait
    // that did not start again with each move would have switched by now.
    pump.advance(0.7);
    EXPECT_EQ(layer->getCurrentCategoryId(), 1) << "not yet 0.8 s on the third tab";
    // 0.7 + 0.2 = 0.9 s on the third tab, which is past the 0.8 s.
    pump.advance(0.2);
    ASSERT_TRUE(pumpUntilNoWaiting());
    EXPECT_EQ(layer->getCurrentCategoryId(), 3);
    EXPECT_EQ(gridRequests(2), 0u) << "the tab passed by switched nothing";
    EXPECT_TRUE(selected(layer->tabAt(2)));
    EXPECT_FALSE(selected(layer->tabAt(0)));
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2)) << "the focus stays on the tabs";
    // Down from the last tab stays there.
    stroke(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2));
}

TEST_F(GameListPageTest, AClickSwitchesIntoTheGridAndAClickOnTheShownTabOnlyMovesTheFocus) {
    api.answer("Client", "gamecat_list", listAnswer(categories({1, 2, 3}), "categories"));
    answerEveryCategory(3);
    GameListLayer* layer = openPage(GameListScene::create());
    // A real touch at a point inside the tab, converted to world coordinates, so the tab gets both
    // the focus and the click.
    tap(layer->tabAt(1)->convertToWorldSpace(Vec2(120, 37)));
    ASSERT_TRUE(pumpUntilNoWaiting());
    pump.frames(2);
    ASSERT_EQ(layer->getCurrentCategoryId(), 2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getCurrentGrid()->tileAt(0)) << "into the grid";
    // One second is longer than the 0.8 s rest, so a switch still pending from the focus passing
    // over the tab would show up here.
    pump.advance(1.0);
    EXPECT_EQ(layer->getCurrentCategoryId(), 2) << "the focus that passed the tab switches nothing back";

    FocusManager::setFocus(layer->tabAt(1));
    layer->tabAt(1)->getClickEventListener()(layer->tabAt(1));
    pump.frames(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getCurrentGrid()->tileAt(0));
    // The one request comes from the first click, as the tab's category was already on show at the
    // second.
    EXPECT_EQ(gridRequests(2), 1u) << "no reload";

    // Back to the first tab: its grid is kept, not loaded again.
    layer->tabAt(0)->getClickEventListener()(layer->tabAt(0));
    // Category 1 was loaded once when the page opened, so a count that is still 1 means its grid
    // was brought back and not built again.
    pump.frames(2);
    EXPECT_EQ(layer->getCurrentCategoryId(), 1);
    EXPECT_EQ(gridRequests(1), 1u);
}

TEST_F(GameListPageTest, LtAndRtPageTheGridAndStopAtItsEnds) {
    plugPad();
    api.answer("Client", "gamecat_list", listAnswer(categories({1}), "categories"));
    answerEveryCategory(12);
    GameListLayer* layer = openPage(GameListScene::create());
    GridView* table = layer->getCurrentGrid()->getTable();
    // The offset runs from this minimum at the top of the list to 0 at its end.
    const float topOffset = table->minContainerOffset().y;
    ASSERT_EQ(table->getContentOffset().y, topOffset);
    padStroke(1017);
    // One second lets the paging scroll finish, since the offsets are compared exactly.
    pump.advance(1.0);
    EXPECT_EQ(table->getContentOffset().y, topOffset) << "LT at the top";
    padStroke(1018);
    pump.advance(1.0);
    // With twelve games a single page step reaches the end, so the one LT stroke at the end of the
    // test is enough to return to the top.
    EXPECT_EQ(table->getContentOffset().y, 0) << "RT to the end";
    padStroke(1018);
    pump.advance(1.0);
    EXPECT_EQ(table->getContentOffset().y, 0) << "RT at the end";
    padStroke(1017);
    pump.advance(1.0);
    EXPECT_EQ(table->getContentOffset().y, topOffset);
}

TEST_F(GameListPageTest, BackReturnsFromTheGridToTheTabThenLeaves) {
    api.answer("Client", "gamecat_list", listAnswer(categories({1, 2}), "categories"));
    answerEveryCategory(3);
    GameListLayer* layer = openPage(GameListScene::create());
    // The focus starts on the second tile, so back has to work from inside the grid and not just
    // from its first tile.
    FocusManager::setFocus(layer->getCurrentGrid()->tileAt(1));
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(0));
    // The first back only moves the focus and the page stays. The second one, pressed on the tab,
    // leaves it.
    EXPECT_NE(top(), root);
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(top(), root);
}

TEST_F(GameListPageTest, OfflineTheLastVisitsTabsShowButNoGrid) {
    // The first visit gets a real answer so that the tab list is in the cache. The later visit has
    // its request dropped and can only show that cache.
    api.answerOnce("Client", "gamecat_list", listAnswer(categories({1, 2}), "categories"));
    answerEveryCategory(1);
    openPage(GameListScene::create());
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);

    api.answer("Client", "gamecat_list", WebApiReply::dropped());
    GameListScene* again = GameListScene::create();
    // The page is pushed directly because openPage also expects the layer to be loaded, while this
    // visit gets no answer. The cached tabs are checked before anything waits for the request.
    push(again);
    GameListLayer* layer = again->getLayer();
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTabList()), 2) << "the cached tabs at once";
    ASSERT_TRUE(pumpUntil([&] { return requestsOf("Client", "gamecat_list").size() == 2; }));
    pump.advance(0.5);
    layer->tabAt(1)->getClickEventListener()(layer->tabAt(1));
    FocusManager::setFocus(layer->tabAt(0));
    // Both ways of switching are tried: a click on the second tab and a rest on the first that is
    // longer than 0.8 s.
    pump.advance(1.0);
    EXPECT_EQ(layer->getCurrentGrid(), nullptr) << "neither click nor focus shows a grid";
    // The single request is the first visit's load of category 1, so the second visit asked for no
    // games.
    EXPECT_EQ(requestsOf("GameList", "game_cat").size(), 1u);
}

TEST_F(GameListPageTest, NoCategoriesLeaveAnEmptyColumnThatIsNotAskedForAgain) {
    api.answer("Client", "gamecat_list", listAnswer(Json::Value(Json::arrayValue), "categories"));
    GameListScene* scene = GameListScene::create();
    GameListLayer* layer = openPage(scene);
    EXPECT_EQ(layer->numberOfCellsInTableView(layer->getTabList()), 0);
    EXPECT_EQ(layer->getCurrentGrid(), nullptr);
    // Opening the search page and going back makes the list page enter again, the moment at which
    // it could repeat its request.
    push(SearchScene::create());
    cocos2d::Director::getInstance()->popScene();
    ASSERT_TRUE(pumpUntilAnswered());
    // An answered empty list counts as loaded, so the request from the first entry remains the
    // only one.
    EXPECT_EQ(requestsOf("Client", "gamecat_list").size(), 1u);
}

TEST_F(GameListPageTest, TenCategoriesShowTheArrowsOfTheTabList) {
    api.answer("Client", "gamecat_list",
               listAnswer(categories({1, 2, 3, 4, 5, 6, 7, 9, 10, 11}), "categories"));
    answerEveryCategory(1);
    GameListLayer* layer = openPage(GameListScene::create());
    EXPECT_TRUE(layer->getDownArrow()->isVisible());
    EXPECT_FALSE(layer->getUpArrow()->isVisible());
    // Offset 0 is the end of the tab list, where only the up arrow makes sense. No frame runs
    // before the checks, so the arrows have to follow the offset change itself.
    layer->getTabList()->setContentOffset(Vec2(0, 0));
    EXPECT_TRUE(layer->getUpArrow()->isVisible());
    EXPECT_FALSE(layer->getDownArrow()->isVisible());
    layer->getTabList()->setContentOffset(layer->getTabList()->minContainerOffset());
    EXPECT_FALSE(layer->getUpArrow()->isVisible()) << "back at the top";
}

TEST_F(GameListPageTest, AnInitialCategoryBelowTheFoldIsScrolledIntoTheList) {
    api.answer("Client", "gamecat_list",
               listAnswer(categories({1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}), "categories"));
    answerEveryCategory(1);
    // Category 12 is the last of eleven entries, so its tab has index 10 and lies below the rows
    // first shown.
    GameListLayer* layer = openPage(GameListScene::create(12));
    ASSERT_NE(layer->getCurrentGrid(), nullptr);
    EXPECT_EQ(layer->getCurrentGrid()->getCategoryId(), 12);
    // tabAt finds a tab only while its row is in the list, so a result for index 10 shows that the
    // page scrolled there by itself.
    ASSERT_NE(layer->tabAt(10), nullptr) << "the tab's row is in the list";
    EXPECT_TRUE(selected(layer->tabAt(10)));
}

}  // namespace
