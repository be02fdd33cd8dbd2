// The home page's tab bar as the user meets it: titles in the index's order
// without the tabs shown later, and every way of changing tabs: the
// "TO_HOME_TAB_ACTION" event, the triggers on release, a focus resting on a
// title, a long swipe at a page's end and the left and right keys at the
// outer tiles. Red dots follow the tiles of each title's own page.
#include "HomeTestSupport.h"

#include <cstdint>
#include <functional>

#include "2d/CCSprite.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "signin/HomePageLayer.h"
#include "signin/HomePageScene.h"
#include "signin/HomepageTabItem.h"
#include "signin/HomepageTabModule.h"
#include "signin/HomepageTabPage.h"
#include "signin/HomepageTabWidget.h"
#include "ui/FocusManager.h"
#include "ui/UIButton.h"
#include "ui/UIText.h"
#include "ui/ZervaScene.h"

namespace {

using namespace home_test;
using cocos2d::Director;
using cocos2d::Vec2;
using cocos2d::ui::Widget;
using KeyCode = cocos2d::EventKeyboard::KeyCode;

// A: two modules of two tiles; B: shown later; D: its last module shown
// later; C: one module of one tile, the last tab.
Json::Value fourTabs() {
    return index({tab("A", 11, {module(700, {item(1101, 0, 0, 300, 300), item(1102, 320, 0, 300, 300)}),
                                module(700, {item(1103, 0, 0, 300, 300), item(1104, 320, 0, 300, 300)})}),
                  with(tab("B", 12, {module(700, {item(1201, 0, 0, 300, 300)})}), "show_after", 600),
                  tab("D", 14, {module(700, {item(1401, 0, 0, 300, 300), item(1402, 320, 0, 300, 300)}),
                                with(module(700, {item(1403, 0, 0, 300, 300)}), "show_after", 600)}),
                  tab("C", 13, {module(700, {item(1301, 0, 0, 300, 300, 26)})})},
                 11);
}

class HomeTabsTest : public HomeTest {
protected:
    HomePageScene* landOnFourTabs() {
        serveIndex(fourTabs());
        return landOnHome();
    }

    void sendTabAction(int tabId) {
        cocos2d::EventCustom event(HomepageTabWidget::kTabActionEvent);
        event.setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(tabId)));
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
        pump.step(0);
    }

    Widget* title(int at) const { return tabs()->getTab(at); }
    Widget* focused() const { return FocusManager::getFocusedWidget(); }

    void focusOn(int itemId) {
        FocusManager::setInputMode(1);
        FocusManager::setFocus(tile(itemId));
        pump.step(0);
        ASSERT_EQ(focused(), tile(itemId));
    }
};

TEST_F(HomeTabsTest, TheTitlesFollowTheIndexAndTheTabActionOpensOnlyShownTabs) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"A", "D", "C"}));
    std::vector<int> ids;
    for (const auto& entry : tabs()->getTabTitles()) ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{11, 13, 14}));
    auto* first = dynamic_cast<cocos2d::ui::Text*>(title(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize(), cocos2d::Size(150, 65));
    EXPECT_EQ(first->getFontSize(), 40);
    EXPECT_TRUE(first->isFocusEnabled());

    sendTabAction(13);
    EXPECT_EQ(selectedTab(), 2);
    sendTabAction(12);
    EXPECT_EQ(selectedTab(), 2) << "a tab shown later has no title";
    sendTabAction(99);
    EXPECT_EQ(selectedTab(), 2);
    sendTabAction(11);
    EXPECT_EQ(selectedTab(), 0);
}

TEST_F(HomeTabsTest, TheBarsEndsLeadNowhereByTheEntriesPlaceInTheIndex) {
    const struct {
        Json::Value content;
        std::vector<bool> leftCut, rightCut;
    } cases[] = {
        {fourTabs(), {true, false, false}, {false, false, true}},
        // The first entry shown later: no title loses its left neighbour.
        {index({with(tab("X", 1, {}), "show_after", 5), tab("Y", 2, {}), tab("Z", 3, {})}),
         {false, false},
         {false, true}},
        // The last one shown later: none loses its right neighbour.
        {index({tab("X", 1, {}), tab("Y", 2, {}), with(tab("Z", 3, {}), "show_after", 5)}),
         {true, false},
         {false, false}},
        {index({tab("X", 1, {})}), {true}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(compact(c.content));
        serveIndex(c.content);
        ASSERT_NE(landOnHome(), nullptr);
        ASSERT_EQ(tabs()->getTabCount(), static_cast<int>(c.leftCut.size()));
        for (int i = 0; i < tabs()->getTabCount(); ++i) {
            EXPECT_EQ(title(i)->getLeftFocusWidget() == Widget::INVALIDP, c.leftCut[i]) << i;
            EXPECT_EQ(title(i)->getRightFocusWidget() == Widget::INVALIDP, c.rightCut[i]) << i;
        }
    }
}

TEST_F(HomeTabsTest, TriggersChangeTheTabWhenReleasedAndTheEndsFocusTheOuterTiles) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    FocusManager::setInputMode(1);
    padDown(HomepageTabWidget::kRightTrigger);
    EXPECT_EQ(selectedTab(), 0) << "held, nothing yet";
    padUp(HomepageTabWidget::kRightTrigger);
    EXPECT_EQ(selectedTab(), 1);
    EXPECT_EQ(focused(), tile(1401)) << "the new page's first tile";
    padKey(HomepageTabWidget::kRightTrigger);
    EXPECT_EQ(selectedTab(), 2);
    EXPECT_EQ(focused(), tile(1301));

    padKey(HomepageTabWidget::kRightTrigger);
    EXPECT_EQ(selectedTab(), 2) << "past the last tab the page goes to its end";
    EXPECT_EQ(focused(), tile(1301));

    padKey(HomepageTabWidget::kLeftTrigger);
    EXPECT_EQ(selectedTab(), 1);
    EXPECT_EQ(focused(), tile(1301)) << "D's last module is not shown: the focus stays";
    padKey(HomepageTabWidget::kLeftTrigger);
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(focused(), tile(1104)) << "the previous page's last tile";
    padKey(HomepageTabWidget::kLeftTrigger);
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(focused(), tile(1101)) << "before the first tab the page goes to its start";
}

TEST_F(HomeTabsTest, AFocusRestingOnATitleForMoreThanEightTenthsOfASecondSelectsItsTab) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    FocusManager::setInputMode(1);
    FocusManager::setFocus(title(2));
    pump.step(0);
    pump.step(0.8 - 0.001);
    EXPECT_EQ(selectedTab(), 0);
    // Another title meanwhile starts the wait again.
    FocusManager::setFocus(title(1));
    pump.step(0);
    pump.step(0.5);
    pump.step(0.299);
    EXPECT_EQ(selectedTab(), 0);
    pump.step(0.002);
    EXPECT_EQ(selectedTab(), 1) << "just past 0.8 s on the same title";
}

TEST_F(HomeTabsTest, ALongSwipeAtThePagesEndChangesTheTab) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    ASSERT_NE(page(0)->getFirstModule(), nullptr);
    // Below the tiles, inside the page.
    const Vec2 start(1200, 700);
    const struct {
        float dx;
        int selected;
    } cases[] = {{-500, 0}, {-501, 1}, {500, 1}, {501, 0}, {-501, 1}, {-501, 2}, {-501, 2}};
    for (const auto& c : cases) {
        swipe(start, start + Vec2(c.dx, 0));
        pump.frames(10);
        EXPECT_EQ(selectedTab(), c.selected) << c.dx;
        EXPECT_FALSE(page(selectedTab())->isSwiping());
    }
}

TEST_F(HomeTabsTest, TheLeftAndRightKeysChangeTabsOnlyAtTheOuterTiles) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    const struct {
        int tab, from;
        bool keyboard, left;
        int tabAfter, focusAfter;
    } cases[] = {
        {0, 1102, true, true, 0, 1101},    // a neighbour on the left: the focus moves
        {0, 1102, false, false, 0, 1103},  // and on the right, on the d-pad
        {1, 1401, true, true, 0, 1104},    // nothing left of it: the previous tab
        {1, 1401, false, true, 0, 1104},
        {0, 1104, true, false, 1, 1401},   // nothing right of it: the next tab
        {0, 1104, false, false, 1, 1401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        tabs()->setSelectedIndex(c.tab, false);
        pump.step(0);
        focusOn(c.from);
        if (c.keyboard) {
            stroke(c.left ? KeyCode::KEY_LEFT_ARROW : KeyCode::KEY_RIGHT_ARROW);
        } else {
            padKey(c.left ? 1012 : 1013);
        }
        pump.frames(6);
        EXPECT_EQ(selectedTab(), c.tabAfter);
        EXPECT_EQ(focused(), tile(c.focusAfter));
    }
}

// The index asks to be read again after 600 s (B is shown then). A player
// on C's tile opens its page and stays there past that time; back home, the
// index comes again and the bar is built anew on A, the default tab: the
// focus is on A's first tile and drawn, so his keys go on from there. A
// reload while he stands on a tile of the tab shown keeps that tile; one
// while he stands on the titles keeps him on the selected title.
TEST_F(HomeTabsTest, AnIndexAnsweredAgainGivesTheFocusToTheNewBarDrawn) {
    ASSERT_NE(landOnFourTabs(), nullptr);
    const auto drawnOn = [this](Widget* widget) {
        return widget && focused() == widget && widget->isHighlighted();
    };
    FocusManager::setInputMode(1);
    padKey(HomepageTabWidget::kRightTrigger);
    padKey(HomepageTabWidget::kRightTrigger);
    ASSERT_EQ(selectedTab(), 2);
    ASSERT_TRUE(drawnOn(tile(1301)));

    // The page the tile opens, left by Escape after ten minutes and more.
    stroke(KeyCode::KEY_RETURN);
    ASSERT_EQ(routed.size(), 1u);
    auto* opened = ZervaScene::create();
    opened->setBackEnabled(true);
    opened->setBackCallback([] { Director::getInstance()->popScene(); });
    Director::getInstance()->pushScene(opened);
    pump.frames(3);
    pump.step(601);
    const size_t before = indexRequests();
    stroke(KeyCode::KEY_ESCAPE);
    ASSERT_TRUE(pumpUntil([&] { return Director::getInstance()->getRunningVirtualScene() == home(); }));
    pump.step(1.0);
    ASSERT_TRUE(waitForRequests("Banner", "index", before + 1));
    ASSERT_TRUE(settle());
    pump.frames(2);
    EXPECT_EQ(selectedTab(), 0) << "the bar built anew opens on the default tab";
    EXPECT_TRUE(drawnOn(tile(1101))) << "the focus on the first tile of the tab shown, drawn";
    stroke(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_TRUE(drawnOn(tile(1102))) << "the keys go on from it";

    const struct {
        const char* where;
        std::function<Widget*()> before, after;
    } stays[] = {
        {"a tile of the tab shown", [this] { return tile(1103); }, [this] { return tile(1103); }},
        {"a title", [this] { return title(1); }, [this] { return title(0); }},
    };
    for (const auto& c : stays) {
        SCOPED_TRACE(c.where);
        FocusManager::setFocus(c.before());
        pump.step(0);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kUpdateIndexEvent);
        ASSERT_TRUE(settle());
        pump.frames(2);
        EXPECT_TRUE(drawnOn(c.after()));
    }
}

TEST_F(HomeTabsTest, RedDotsFollowTheAnswerOntoTheTilesAndTheirOwnTitles) {
    service.webApi().answer("Banner", "get_reddot_list",
                            webapitest::WebApiReply::ok(R"("red_dot_list":{"type6":4,"type1":[],"type3":[]})"));
    ASSERT_NE(landOnFourTabs(), nullptr);
    auto* message = tile(1301);
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return message->hasVisibleMark(); }));
    auto* badge = dynamic_cast<cocos2d::ui::Button*>(message->getChildByTag(HomepageTabItem::kBadgeTag));
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getTitleText(), "4");
    const auto& titlesById = tabs()->getTabTitles();
    EXPECT_TRUE(titlesById.at(13)->getRedDot()->isVisible()) << "C holds the message tile";
    EXPECT_FALSE(titlesById.at(11)->getRedDot()->isVisible());
    EXPECT_FALSE(titlesById.at(14)->getRedDot()->isVisible());
    EXPECT_EQ(titlesById.at(13)->getRedDot()->getPosition(), Vec2(125, 52));
    // Lit, the title turns green; its dot stays the sheet's red, untinted.
    sendTabAction(13);
    ASSERT_EQ(selectedTab(), 2);
    EXPECT_EQ(titlesById.at(13)->getDisplayedColor(), cocos2d::Color3B(0, 255, 0));
    EXPECT_EQ(titlesById.at(13)->getRedDot()->getDisplayedColor(), cocos2d::Color3B::WHITE);
    sendTabAction(11);
    EXPECT_EQ(titlesById.at(13)->getRedDot()->getDisplayedColor(), cocos2d::Color3B::WHITE);

    service.webApi().answer("Banner", "get_reddot_list",
                            webapitest::WebApiReply::ok(R"("red_dot_list":{"type6":0})"));
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(HomePageLayer::kRedPointEvent);
    ASSERT_TRUE(pumpUntil([&] { return !message->hasVisibleMark(); }));
    EXPECT_FALSE(titlesById.at(13)->getRedDot()->isVisible());
}

}  // namespace
