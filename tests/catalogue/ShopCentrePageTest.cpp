// The shop centre as a user meets it: its tabs, switching by a resting focus
// or a click, the back key, paging with LT and RT, and the focus coming back
// to the cell that opened another page.
#include <string>
#include <utility>
#include <vector>

#include "ShopCentreSupport.h"
#include "base/CCController.h"
#include "base/CCEventKeyboard.h"
#include "base/CCRefPtr.h"
#include "catalogue/CataloguePages.h"
#include "catalogue/GameShopAboutListItem.h"
#include "catalogue/GameShopAboutListItemLayout.h"
#include "catalogue/GameShopAboutListView.h"
#include "catalogue/GameShopHeadListView.h"
#include "catalogue/GameShopListLayer.h"
#include "catalogue/GameShopListScene.h"
#include "catalogue/GameShopSkipListView.h"
#include "net/localserver/PageActionServices.h"
#include "ui/FocusManager.h"
#include "ui/PageRegistry.h"
#include "ui/UIButton.h"
#include "ui/ZervaListView.h"
#include "ui/ZervaScene.h"

namespace {

using namespace catalogue_test;
using KeyCode = cocos2d::EventKeyboard::KeyCode;
using webapitest::WebApiReply;

constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;

// Shared set-up for the page tests. A test first sets its answers for tabs and goods, then calls
// `open`, and drives the page through key strokes, clicks and pumped time.
class ShopCentrePageTest : public ShopCentreFixture {
protected:
    void SetUp() override {
        ShopCentreFixture::SetUp();
        PageActionServices::setRouter([this](int action, const std::string& json) {
            routed.emplace_back(action, json);
            cocos2d::Director::getInstance()->pushScene(ZervaScene::create());
        });
    }
    void TearDown() override {
        // The router lambda holds `this`, so it is dropped first, while the fixture it points to
        // is still whole.
        PageActionServices::resetAll();
        ShopCentreFixture::TearDown();
    }
    // Every tab answers with `count` goods of its kind.
    void answerEveryTab(int count) {
        // Each tab gets exactly one page; a request for page 2 finds nothing in the list and is
        // answered with an empty one. `make` is a plain function pointer, so the lambdas passed in
        // below must not capture anything.
        auto list = [count](Json::Value (*make)(int)) { return std::vector<Json::Value>{many(count, make)}; };
        answerGoods({{11, list([](int i) { return headGoods(100 + i, 80, 100); })},
                     {12, list([](int i) { return skinGoods(200 + i, 20 + i, 80, 80); })},
                     {13, list([](int i) { return otherGoods(300 + i, "游戏", 3, "{\"game_id\":1001}"); })},
                     {4, list([](int i) { return otherGoods(400 + i, "周边", 0, "{\"url\":\"https://a.test\"}"); })}});
    }
    // Opens the shop by tab id, not by position: with the standard tabs, 4 selects position 3. The
    // tabs must be answered before the call, because it waits for the tab table. A timeout is only
    // an EXPECT failure, so the test goes on with the layer it gets.
    GameShopListLayer* open(int typeId) {
        scene = GameShopListScene::create(typeId);
        push(scene);
        GameShopListLayer* layer = scene->getLayer();
        EXPECT_TRUE(pumpUntil([&] { return layer->getTabTable() != nullptr; }));
        pump.frames(2);
        return layer;
    }
    // The pointer is taken by value, so a view that is null at the call stays null and the wait
    // fails, even if the layer makes the view meanwhile. Call it only once the view exists.
    bool loaded(GameShopPagedList* view) {
        return pumpUntil([&] { return view && view->getRowsFilled() > 0; });
    }
    // The title colour is what marks a tab as chosen; the focus is a separate matter and is
    // checked through `FocusManager`.
    static bool chosen(cocos2d::ui::Button* button) {
        return button && button->getTitleColor() == GameShopListLayer::kSelectedColour;
    }
    // Set by `open`; the tests that build the page by hand assign it themselves or use a local
    // pointer.
    GameShopListScene* scene = nullptr;
    // Action number and its JSON parameters, in the order the router was called.
    std::vector<std::pair<int, std::string>> routed;
};

TEST_F(ShopCentrePageTest, OpensAtTheTabOfTheIdWithItsListAndTheFocusOnItsTab) {
    answerTabs(standardTabs());
    answerEveryTab(2);
    GameShopListLayer* layer = open(4);
    EXPECT_EQ(scene->getVirtualSceneFlag(), 1);
    ASSERT_EQ(layer->getTabs().size(), 4u);
    EXPECT_EQ(layer->getSelectedIndex(), 3);
    EXPECT_TRUE(chosen(layer->tabAt(3)));
    EXPECT_FALSE(chosen(layer->tabAt(0)));
    EXPECT_EQ(layer->tabAt(3)->getTitleText(), "周边");
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(3));
    // The further tabs have their views in a list of their own, in tab order: the tab at position
    // 2 owns entry 0 and the tab at position 3 owns entry 1. That is why the list shown for id 4
    // is entry 1.
    ASSERT_EQ(layer->getAboutViews().size(), 2u);
    GameShopPagedList* shown = layer->shownView();
    ASSERT_EQ(shown, layer->getAboutViews()[1]);
    EXPECT_EQ(shown->getPosition(), cocos2d::Vec2(496, 112));
    ASSERT_TRUE(loaded(shown));
    EXPECT_NE(shown->getChildByName(GameShopAboutListView::kListName), nullptr);

    // Longer than the 0.8 s a focus has to rest, so a switch left pending by the opening focus
    // would have happened by now. It must neither change the shown list nor create the head list.
    pump.advance(0.9);
    EXPECT_EQ(layer->getSelectedIndex(), 3) << "the pending tab is the shown one";
    EXPECT_EQ(layer->shownView(), shown);
    EXPECT_EQ(layer->getHeadView(), nullptr);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(3));

    const auto sent = requestsOf("Goods", "get_goods_type");
    ASSERT_EQ(sent.size(), 1u);
    // `rfind` with start 0 can only match at the beginning, so a result of 0 means the query
    // starts with exactly this text; whatever follows it is left open.
    EXPECT_EQ(sent[0].query.rfind("m=Goods&a=get_goods_type&deviceid=dev-1&logintoken=tok-1", 0), 0u) << sent[0].query;
    const auto goods = requestsOf("Goods", "get_goods_by_type");
    // A single request shows that opening at the last tab does not load the lists of the tabs
    // before it.
    ASSERT_EQ(goods.size(), 1u);
    EXPECT_EQ(goods[0].intParam("goods_type", -1), 4);
    EXPECT_EQ(goods[0].intParam("rows", -1), 24);
    EXPECT_EQ(goods[0].intParam("page", -1), 1);
}

TEST_F(ShopCentrePageTest, AnUnknownIdOpensTheFirstTab) {
    answerTabs(standardTabs());
    answerEveryTab(2);
    // 99 is none of the ids 11, 12, 13 and 4, so the page has to fall back to position 0.
    GameShopListLayer* layer = open(99);
    EXPECT_EQ(layer->getSelectedIndex(), 0);
    EXPECT_EQ(layer->shownView(), layer->getHeadView());
    EXPECT_TRUE(chosen(layer->tabAt(0)));
}

TEST_F(ShopCentrePageTest, OnlyAFocusRestingForAWhileSwitchesAndTheFocusStaysOnTheTabs) {
    answerTabs(standardTabs());
    answerEveryTab(2);
    GameShopListLayer* layer = open(11);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(0));
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(1));
    // Too short to switch to the second tab. Moving on must restart the wait: after the next 0.6
    // s, 1.1 s have passed since the first move but only 0.6 s on the third tab. The last 0.3 s
    // make that 0.9 s, past the 0.8 s limit.
    pump.advance(0.5);
    stroke(KeyCode::KEY_DOWN_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2));
    pump.advance(0.6);
    EXPECT_EQ(layer->getSelectedIndex(), 0) << "not yet 0.8 s on the third tab";
    EXPECT_EQ(layer->getSkinView(), nullptr) << "the second tab was left too soon";
    pump.advance(0.3);
    EXPECT_EQ(layer->getSelectedIndex(), 2);
    ASSERT_NE(layer->shownView(), nullptr);
    EXPECT_EQ(layer->shownView(), layer->getAboutViews()[0]);
    EXPECT_FALSE(layer->getHeadView()->isVisible());
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2)) << "the focus stays in the column";
    EXPECT_TRUE(chosen(layer->tabAt(2)));
    EXPECT_FALSE(chosen(layer->tabAt(0)));
}

TEST_F(ShopCentrePageTest, AClickCancelsTheDelayedSwitchAndAClickOnTheShownTabEntersItsList) {
    answerTabs(standardTabs());
    answerEveryTab(3);
    GameShopListLayer* layer = open(11);
    ASSERT_TRUE(loaded(layer->getHeadView()));
    stroke(KeyCode::KEY_DOWN_ARROW);
    // Leaves a switch to the second tab pending. The click on the third tab comes before it is
    // due, and the full second that follows takes the clock to 1.4 s. A switch that was not
    // cancelled would then have created the skin view.
    pump.advance(0.4);
    cocos2d::ui::Button* third = layer->tabAt(2);
    // The listener is called directly, so the focus is still on the second tab when the click
    // arrives. This keeps the clicked tab and the focused tab apart.
    third->getClickEventListener()(third);
    pump.advance(1.0);
    EXPECT_EQ(layer->getSelectedIndex(), 2) << "the clicked tab, not the focused one";
    EXPECT_EQ(layer->getSkinView(), nullptr);
    GameShopPagedList* about = layer->shownView();
    ASSERT_EQ(about, layer->getAboutViews()[0]);
    ASSERT_TRUE(loaded(about));
    EXPECT_EQ(FocusManager::getFocusedWidget(), about->rowAt(0)->cellAt(0)) << "a list made by a click takes the focus";

    cocos2d::ui::Button* first = layer->tabAt(0);
    first->getClickEventListener()(first);
    pump.frames(2);
    EXPECT_EQ(layer->shownView(), layer->getHeadView());
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getHeadView()->rowAt(0)->cellAt(0))
        << "a click on a tab whose list exists moves the focus into it";
    // Puts the focus back in the column while the first tab is still the shown one, so that this
    // click changes no tab and can only move the focus into the list.
    FocusManager::setFocus(layer->tabAt(0));
    first = layer->tabAt(0);
    first->getClickEventListener()(first);
    pump.frames(1);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->getHeadView()->rowAt(0)->cellAt(0));
}

TEST_F(ShopCentrePageTest, BackFromACellReturnsToTheChosenTabThenLeaves) {
    answerTabs(standardTabs());
    answerEveryTab(3);
    GameShopListLayer* layer = open(11);
    ASSERT_TRUE(loaded(layer->getHeadView()));
    stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_EQ(FocusManager::getFocusedWidget(), layer->getHeadView()->rowAt(0)->cellAt(0));
    // Moves on from the first cell, so that back is tried from inside the row and not from the
    // cell next to the tabs.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    stroke(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(0));
    EXPECT_EQ(top(), scene);
    // With the focus already on the tab, the same key now leaves the page and uncovers the root
    // scene.
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(top(), root);
}

TEST_F(ShopCentrePageTest, LtAndRtPageTheShownListAndStopAtItsEnds) {
    answerTabs(standardTabs());
    // Twenty goods make five rows of four, enough for more than one step of paging.
    answerEveryTab(20);
    GameShopListLayer* layer = open(11);
    GameShopPagedList* head = layer->getHeadView();
    ASSERT_TRUE(loaded(head));
    plugPad();
    ZervaListView* list = head->getList();
    // The rows must be laid out before the position is read, or `top` would not be the real start
    // of the full list.
    list->forceDoLayout();
    // The inner container's y is at its lowest when the list shows its top and rises to 0 at the
    // end, so paging down adds to it. One step is 870: the first RT gives `top + 870`, the second
    // is cut off at 0, and LT from there gives -870.
    const float top = list->getInnerContainerPosition().y;
    ASSERT_LT(top, -800) << "five rows are taller than the view";
    padStroke(kKeyLT);
    // Gives the scroll time to finish, so that the position is read at rest; the same wait follows
    // each stroke.
    pump.advance(0.5);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top) << "LT at the top";
    padStroke(kKeyRT);
    pump.advance(0.5);
    EXPECT_NEAR(list->getInnerContainerPosition().y, top + 870, 1);
    padStroke(kKeyRT);
    pump.advance(0.5);
    EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 1);
    padStroke(kKeyRT);
    pump.advance(0.5);
    EXPECT_NEAR(list->getInnerContainerPosition().y, 0, 1) << "RT at the end";
    padStroke(kKeyLT);
    pump.advance(0.5);
    EXPECT_NEAR(list->getInnerContainerPosition().y, -870, 1);
}

TEST_F(ShopCentrePageTest, ATabShownAgainKeepsItsPages) {
    answerTabs(standardTabs());
    // As many goods as one request asks for (24 rows), which fill six rows of four.
    answerEveryTab(24);
    GameShopListLayer* layer = open(11);
    GameShopPagedList* head = layer->getHeadView();
    ASSERT_TRUE(loaded(head));
    // Clicks away to the skin tab and back to the head tab.
    for (int index : {1, 0}) {
        cocos2d::ui::Button* button = layer->tabAt(index);
        button->getClickEventListener()(button);
        pump.frames(2);
    }
    EXPECT_EQ(layer->getHeadView(), head);
    EXPECT_EQ(layer->shownView(), head);
    EXPECT_EQ(head->getRowsFilled(), 6);
    // Without a page number the count covers all pages of tab 11, so 1 also means that no second
    // page was asked for.
    EXPECT_EQ(goodsRequests(11), 1u) << "the first page is not asked for again";
}

TEST_F(ShopCentrePageTest, ComingBackFromAPageACellOpenedFocusesThatCell) {
    answerTabs(standardTabs());
    answerEveryTab(3);
    GameShopListLayer* layer = open(13);
    GameShopPagedList* about = layer->shownView();
    ASSERT_TRUE(loaded(about));
    // The first stroke goes from the tab to the first cell, the next one to the second. Using the
    // second cell matters: a page that merely focused its first cell on return would fail.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    cocos2d::ui::Widget* second = about->rowAt(0)->cellAt(1);
    ASSERT_EQ(FocusManager::getFocusedWidget(), second);
    pressFocused(second);
    pump.frames(2);
    ASSERT_EQ(routed.size(), 1u);
    // All goods of this tab carry the same action, so this checks what was routed but not which
    // cell did it; the refocus widget below tells that.
    EXPECT_EQ(routed[0], std::make_pair(3, std::string("{\"game_id\":1001}")));
    EXPECT_EQ(scene->getRefocusWidget(), second);
    ASSERT_NE(top(), scene);
    cocos2d::Director::getInstance()->popScene();
    pump.frames(2);
    EXPECT_EQ(top(), scene);
    EXPECT_EQ(FocusManager::getFocusedWidget(), second);
}

TEST_F(ShopCentrePageTest, TabsThatCameBeforeThePageEnteredLeaveTheFocusOnTheChosenTab) {
    // A slow first frame: the tabs are answered while the page is still
    // being pushed.
    answerTabs(standardTabs());
    answerEveryTab(3);
    // The scene has no owner until it is pushed, and the frames pumped in between would release
    // it. The `RefPtr` keeps it alive over that time.
    cocos2d::RefPtr<GameShopListScene> early(GameShopListScene::create(13));
    GameShopListLayer* layer = early->getLayer();
    ASSERT_TRUE(pumpUntil([&] { return layer->getTabTable() != nullptr; }));
    scene = early.get();
    push(scene);
    pump.frames(2);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->tabAt(2));
    ASSERT_TRUE(loaded(layer->shownView()));
    // Walks into the list to show that the focus on the tab is a working one, from which the keys
    // still lead to the cells.
    stroke(KeyCode::KEY_RIGHT_ARROW);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(FocusManager::getFocusedWidget(), layer->shownView()->rowAt(0)->cellAt(1));
}

TEST_F(ShopCentrePageTest, AFailedTabRequestLeavesTheTitleAndAnEmptyColumn) {
    api.answer("Goods", "get_goods_type", WebApiReply::dropped());
    scene = GameShopListScene::create(11);
    push(scene);
    // Waits for the request and not for the tab table, which does not come here; `open` would
    // report that as a failure. The time pumped afterwards lets the page deal with the dropped
    // answer.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf("Goods", "get_goods_type").empty(); }));
    pump.advance(0.5);
    pump.frames(5);
    EXPECT_EQ(scene->getLayer()->getTabTable(), nullptr);
    EXPECT_EQ(scene->getLayer()->shownView(), nullptr);
    stroke(KeyCode::KEY_ESCAPE);
    pump.frames(2);
    EXPECT_EQ(top(), root) << "back leaves";
}

TEST_F(ShopCentrePageTest, TheRouterOpensTheShopAtTheTabOfItsId) {
    answerTabs(standardTabs());
    answerEveryTab(1);
    // The page types have to be registered before `makePage` can build one from its number.
    registerCataloguePages();
    // The id comes as the JSON string "12", not as a number, and still has to select the skin tab
    // at position 1.
    cocos2d::Node* page = makePage(58, PageParams::fromJson("{\"id\":\"12\"}"));
    auto* shop = dynamic_cast<GameShopListScene*>(page);
    ASSERT_NE(shop, nullptr);
    push(shop);
    ASSERT_TRUE(pumpUntil([&] { return shop->getLayer()->getTabTable() != nullptr; }));
    EXPECT_EQ(shop->getLayer()->getSelectedIndex(), 1);
    EXPECT_EQ(shop->getLayer()->shownView(), shop->getLayer()->getSkinView());
}

}  // namespace
