// Every tile of a home page tab wider than the screen within reach: the
// tile that takes the focus comes wholly into view, the left and right keys
// bring in the tiles beyond the edge before they change tabs, the wheel and
// a drag scroll the page without changing tabs, and a page the user comes
// back to shows its focused tile whole. The last case walks the demo's own
// first tab to its ALL GAMES tile, by keys and by wheel.
#include "HomeTestSupport.h"

#include <string>
#include <typeinfo>

#include "base/CCController.h"
#include "base/CCDirector.h"
#include "base/CCEventKeyboard.h"
#include "base/CCInputInjector.h"
#include "core/NodeUtils.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "signin/HomepageTabWidget.h"
#include "ui/FocusManager.h"
#include "ui/ZervaScene.h"

namespace {

using namespace home_test;
using cocos2d::Director;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// W: four modules of two tiles side by side, 90 + 4 x (700 + 10) + 90 wide,
// so the last module and a half lie right of the screen; then a short tab.
Json::Value wideAndShort() {
    std::vector<Json::Value> modules;
    for (int m = 0; m < 4; ++m) {
        modules.push_back(module(700, {item(100 + m * 2, 0, 0, 300, 300), item(101 + m * 2, 320, 0, 300, 300)}));
    }
    return index({tab("W", 1, modules), tab("S", 2, {module(700, {item(200, 0, 0, 300, 300)})})}, 1);
}

class HomeReachTest : public HomeTest {
protected:
    Widget* focused() const { return FocusManager::getFocusedWidget(); }
    int focusedId() const {
        auto* tile = dynamic_cast<HomepageTabItem*>(focused());
        return tile ? tile->getRecord().item_id() : -1;
    }
    void focusOn(int itemId) {
        FocusManager::setInputMode(1);
        FocusManager::setFocus(tile(itemId));
        pump.frames(20);
        ASSERT_EQ(focusedId(), itemId);
    }
    // Wholly on the 1920 x 1080 screen, with the page at rest.
    bool wholeOnScreen(int itemId) const {
        const WorldFrame frame = NodeUtils::getWorldFrame(tile(itemId));
        return frame.left >= 0 && frame.right <= 1920;
    }
    void wheel(const Vec2& at, float notches) {
        cocos2d::InputInjector::getInstance()->mouseScrolled(at, 0, notches);
        pump.frames(2);
    }
    float offset(int at) const { return page(at)->getInnerContainerPosition().x; }
};

TEST_F(HomeReachTest, TheKeysBringEveryTileOfAWidePageIntoViewBeforeTheyChangeTabs) {
    serveIndex(wideAndShort());
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_FALSE(wholeOnScreen(107)) << "the page is wider than the screen";
    focusOn(100);
    for (int next = 101; next <= 107; ++next) {
        stroke(KeyCode::KEY_RIGHT_ARROW);
        pump.frames(20);
        ASSERT_EQ(selectedTab(), 0) << "still tiles to the right";
        ASSERT_EQ(focusedId(), next);
        EXPECT_TRUE(wholeOnScreen(next)) << next;
    }
    EXPECT_EQ(offset(0), page(0)->getMinPosition().x) << "the last tile brought the page to its end";
    // The d-pad too, back to the start.
    for (int next = 106; next >= 100; --next) {
        padKey(1012);
        pump.frames(20);
        ASSERT_EQ(focusedId(), next);
        EXPECT_TRUE(wholeOnScreen(next)) << next;
    }
    EXPECT_EQ(offset(0), 0);
    // Only at the outer tiles do the keys change tabs.
    tabs()->selectNextTab();
    pump.frames(20);
    ASSERT_EQ(selectedTab(), 1);
    ASSERT_EQ(focusedId(), 200);
    stroke(KeyCode::KEY_LEFT_ARROW);
    pump.frames(20);
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(focusedId(), 107) << "the previous page's last tile, in view";
    EXPECT_TRUE(wholeOnScreen(107));
    stroke(KeyCode::KEY_RIGHT_ARROW);
    pump.frames(20);
    EXPECT_EQ(selectedTab(), 1);
}

TEST_F(HomeReachTest, AFocusedTileComesWhollyIntoViewAlsoWhenThePageComesBack) {
    serveIndex(wideAndShort());
    ASSERT_NE(landOnHome(), nullptr);
    // 105 stands across the right edge: focused, it comes in whole.
    ASSERT_GT(NodeUtils::getWorldFrame(tile(105)).right, 1920);
    focusOn(105);
    EXPECT_TRUE(wholeOnScreen(105));
    EXPECT_GE(NodeUtils::getWorldFrame(tile(105)).right, 1920 - HomepageTabPage::kViewMargin - 1);

    // Another page over the home page; the list meanwhile stands at its start,
    // so the focused tile is half out when the home page comes back.
    HomepageTabPage* const first = page(0);
    Director::getInstance()->pushScene(ZervaScene::create());
    pump.frames(4);
    first->jumpToLeft();
    Director::getInstance()->popScene();
    pump.frames(20);
    EXPECT_EQ(focusedId(), 105);
    EXPECT_TRUE(wholeOnScreen(105)) << "the focus frame stands on a whole tile";
}

TEST_F(HomeReachTest, TheWheelScrollsThePageUnderTheCursorAndTheFocusStaysInView) {
    serveIndex(wideAndShort());
    ASSERT_NE(landOnHome(), nullptr);
    focusOn(100);
    const Vec2 overPage(960, 500);
    const float end = page(0)->getMinPosition().x;
    ASSERT_LT(end, -HomepageTabPage::kWheelStep) << "more than one notch to scroll";

    wheel(overPage, 1);
    EXPECT_EQ(offset(0), -HomepageTabPage::kWheelStep) << "towards the user: further on";
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_TRUE(wholeOnScreen(focusedId())) << "the focus left the tile that went out";
    EXPECT_NE(focusedId(), 100);
    wheel(overPage, 5);
    EXPECT_EQ(offset(0), end) << "never past the end";
    EXPECT_TRUE(wholeOnScreen(107));
    wheel(Vec2(960, 1000), -1);
    EXPECT_EQ(offset(0), end) << "over the header the page stays";
    wheel(overPage, -10);
    EXPECT_EQ(offset(0), 0) << "never before the start";
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_TRUE(wholeOnScreen(focusedId()));
}

TEST_F(HomeReachTest, ADragScrollsAPageThatCanScrollAndASwipeAtItsEndChangesTheTab) {
    serveIndex(wideAndShort());
    ASSERT_NE(landOnHome(), nullptr);
    // A long fast drag from the start: the page scrolls and the tab stays.
    swipe(Vec2(1500, 700), Vec2(800, 700));
    pump.frames(60);
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_LT(offset(0), -300);
    // At the end it cannot scroll further: the same drag is a swipe.
    page(0)->jumpToRight();
    pump.step(0);
    swipe(Vec2(1500, 700), Vec2(800, 700));
    pump.frames(20);
    EXPECT_EQ(selectedTab(), 1);
}

TEST_F(HomeReachTest, TheDemosAllGamesTileIsReachedByKeysAndByWheel) {
    // The demo's own index: its first tab is the widest of the demo.
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_EQ(selectedTab(), 0);
    constexpr int kAllGames = 108;
    ASSERT_NE(tile(kAllGames), nullptr);
    ASSERT_FALSE(wholeOnScreen(kAllGames));
    ASSERT_NE(page(0)->getLastModule(), nullptr) << "the page's last module is shown, so its end is reachable";

    FocusManager::setInputMode(1);
    FocusManager::setFocus(page(0)->getFirstModule()->getFirstItem());
    pump.frames(20);
    for (int step = 0; step < 12 && focusedId() != kAllGames; ++step) {
        stroke(KeyCode::KEY_RIGHT_ARROW);
        pump.frames(20);
        ASSERT_EQ(selectedTab(), 0) << "the keys stay on the page while tiles lie beyond";
        ASSERT_TRUE(wholeOnScreen(focusedId())) << focusedId();
    }
    ASSERT_EQ(focusedId(), kAllGames);
    padKey(1004);  // A
    pump.frames(4);
    ASSERT_FALSE(routed.empty());
    EXPECT_EQ(routed.back().first, 19) << "ALL GAMES opens the catalogue";

    // By wheel from the start, then a click on the tile.
    routed.clear();
    page(0)->jumpToLeft();
    pump.frames(2);
    for (int notch = 0; notch < 10 && !wholeOnScreen(kAllGames); ++notch) wheel(Vec2(960, 500), 1);
    ASSERT_TRUE(wholeOnScreen(kAllGames));
    FocusManager::setInputMode(0);
    tapOn(tile(kAllGames));
    pump.frames(4);
    ASSERT_FALSE(routed.empty());
    EXPECT_EQ(routed.back().first, 19);
}

// Up from any tile of the demo's first tab, by the keys or the pad, climbs
// the tiles above it and then reaches the tab row (the tab on show) before
// anything of the header, also from the tiles that no tab title stands over.
TEST_F(HomeReachTest, UpFromEveryTileReachesTheTabRowBeforeTheHeader) {
    ASSERT_NE(landOnHome(), nullptr);
    ASSERT_EQ(selectedTab(), 0);
    FocusManager::setInputMode(1);
    Widget* const shownTab = tabs()->getTab(0);
    int walked = 0;
    for (HomepageTabItem* start : webapi_test::descendantsOf<HomepageTabItem>(page(0))) {
        if (!start->isFocusEnabled() || !start->isVisible() || !start->isTouchEnabled()) continue;
        for (const bool byPad : {false, true}) {
            SCOPED_TRACE(std::to_string(start->getRecord().item_id()) + (byPad ? " by the pad" : " by the keys"));
            FocusManager::setFocus(start);
            pump.frames(20);
            if (focused() != start) continue;
            ++walked;
            for (int step = 0; step < 4 && dynamic_cast<HomepageTabItem*>(focused()); ++step) {
                if (byPad) {
                    padKey(cocos2d::Controller::BUTTON_DPAD_UP);
                } else {
                    stroke(KeyCode::KEY_UP_ARROW);
                }
                pump.frames(20);
            }
            EXPECT_EQ(focused(), shownTab) << "Up left the tiles for "
                                           << (focused() ? typeid(*focused()).name() : "nothing");
            EXPECT_EQ(selectedTab(), 0);
        }
    }
    EXPECT_GT(walked, 10) << "the first tab's tiles";
}

}  // namespace
