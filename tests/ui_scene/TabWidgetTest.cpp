/*
 * Checks a widget that joins a bar of tabs to a stack of pages, one of them visible at a time.
 * Choosing a tab, by call, click or focus, reports the old and new index, hides the old page and
 * brings in the new one, with a slide if asked. The slide starts 300 units off in a widget 1000
 * wide, or 180 in one 600 high when the bar is on the left, and its sign tells the direction.
 * Tests either read the start position at once or call settle to read the resting place.
 */
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"
#include "ui/TabWidget.h"

using namespace cocos2d;

namespace {

class TabWidgetTest : public UiTest {
protected:
    // A 1000 x 600 tab widget at (0, 0) with `count` tabs of 200 x 100.
    TabWidget* makeTabs(int count, int barPosition = TabWidget::kBarTop, int spacing = 0) {
        // The bar position, size and callback are set before the first addTab, because that call
        // already selects tab 0. The list of changes therefore begins with the pair -1, 0.
        auto* tabs = TabWidget::create();
        tabs->barPosition = barPosition;
        tabs->setSpacing(spacing);
        tabs->setContentSize(Size(1000, 600));
        tabs->setTabChangedCallback([this](int from, int to) { changes.emplace_back(from, to); });
        page->addChild(tabs);
        for (int i = 0; i < count; ++i) {
            auto* tab = ui::Widget::create();
            tab->setFocusEnabled(true);
            // Without this a plain widget takes its size from its content and would ignore the 200
            // x 100 set next.
            tab->ignoreContentAdaptWithSize(false);
            tab->setContentSize(Size(200, 100));
            tabs->addTab(tab, ui::Layout::create());
        }
        return tabs;
    }
    // Runs a little past the slide's length, so the page is read at rest and not in its last step.
    void settle() { pump.advance(TabWidget::kSlideSeconds + 0.1); }

    std::vector<std::pair<int, int>> changes;
};

TEST_F(TabWidgetTest, FirstTabIsSelectedAtOnceWithTheForwardSlide) {
    auto* tabs = TabWidget::create();
    tabs->setContentSize(Size(1000, 600));
    tabs->setTabChangedCallback([this](int from, int to) { changes.emplace_back(from, to); });
    page->addChild(tabs);
    auto* tab = ui::Widget::create();
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(200, 100));
    auto* first = ui::Layout::create();
    tabs->addTab(tab, first);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 0}}));
    EXPECT_EQ(tabs->getSelectedIndex(), 0);
    EXPECT_TRUE(first->isVisible());
    // The step from -1 to 0 counts as forward, so the very first page also starts 300 to the
    // right. It is visible from the start of the slide.
    EXPECT_FLOAT_EQ(first->getPosition().x, 300);
    settle();
    EXPECT_EQ(first->getPosition(), Vec2::ZERO);
    // The page gets what the bar leaves over: 600 - 100 = 500 in height.
    EXPECT_EQ(first->getContentSize(), Size(1000, 500));
    EXPECT_EQ(tabs->getPage(1), nullptr);
    EXPECT_EQ(tabs->getTab(-1), nullptr);
    EXPECT_FALSE(tabs->isTab(nullptr));
}

TEST_F(TabWidgetTest, SlidesFromTheSideOfTheChangeAndAStoppedSlideHidesItsPage) {
    auto* tabs = makeTabs(3);
    settle();
    tabs->setSelectedIndex(2, TabWidget::kAnimated);
    EXPECT_FLOAT_EQ(tabs->getPage(2)->getPosition().x, 300) << "forward comes in from the right";
    EXPECT_FALSE(tabs->getPage(0)->isVisible());
    pump.advance(0.1);
    tabs->setSelectedIndex(0, TabWidget::kAnimated);
    EXPECT_FLOAT_EQ(tabs->getPage(0)->getPosition().x, -300) << "back comes in from the left";
    EXPECT_FALSE(tabs->getPage(2)->isVisible());
    // Read after the return to tab 0 has stopped this slide. If the slide were still running,
    // settle would carry the page on to its resting place and the comparison below would fail.
    const float stoppedAt = tabs->getPage(2)->getPosition().x;
    settle();
    EXPECT_EQ(tabs->getPage(0)->getPosition(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(tabs->getPage(2)->getPosition().x, stoppedAt) << "the interrupted slide does not go on";
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 2}, {2, 0}}));
}

TEST_F(TabWidgetTest, ClickSelectsOnceAndStillRunsTheEarlierListener) {
    auto* tabs = TabWidget::create();
    tabs->setContentSize(Size(1000, 600));
    page->addChild(tabs);
    int earlier = 0;
    auto* withListener = ui::Widget::create();
    withListener->setContentSize(Size(200, 100));
    // A cocos widget holds a single click listener. The tab widget needs that place for itself, so
    // addTab has to keep the earlier listener and call it along with the selection.
    withListener->addClickEventListener([&](Ref*) { ++earlier; });
    auto* plain = ui::Widget::create();
    plain->setContentSize(Size(200, 100));
    tabs->addTab(withListener, ui::Layout::create());
    tabs->addTab(plain, ui::Layout::create());
    // Set after both tabs are in, so the automatic selection of the first one is not in the list.
    tabs->setTabChangedCallback([this](int from, int to) { changes.emplace_back(from, to); });

    withListener->getClickEventListener()(withListener);
    EXPECT_TRUE(changes.empty()) << "the selected tab is not selected again";
    EXPECT_EQ(earlier, 1);
    plain->getClickEventListener()(plain);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(earlier, 1);
}

TEST_F(TabWidgetTest, LeftBarPutsThePagesRightOfTheBarAndTheSpacing) {
    auto* tabs = makeTabs(2, TabWidget::kBarLeft, 10);
    settle();
    // Bar and spacing take 200 + 10 = 210 from the left, which leaves 1000 - 210 = 790 for the
    // page at its full height.
    EXPECT_EQ(tabs->getPage(0)->getPosition(), Vec2(210, 0));
    EXPECT_EQ(tabs->getPage(0)->getContentSize(), Size(790, 600));
    EXPECT_EQ(tabs->getBar()->getContentSize(), Size(200, 600));
    tabs->setSelectedIndex(1, TabWidget::kAnimated);
    EXPECT_FLOAT_EQ(tabs->getPage(1)->getPosition().y, -180) << "forward comes up from below";
    // Without animation the page stands in its place at once, so no settle is needed, even though
    // the slide of the other page had just begun.
    tabs->setSelectedIndex(0, false);
    EXPECT_EQ(tabs->getPage(0)->getPosition(), Vec2(210, 0));
}

TEST_F(TabWidgetTest, FocusEnteringTheBarLandsOnTheSelectedTab) {
    auto* tabs = makeTabs(3);
    settle();
    // With selecting on focus switched off, the index check at the end tells whether the selection
    // really stayed. By position alone the key would reach the third tab, not the selected first
    // one.
    tabs->selectOnFocus = false;
    // Beneath the third tab, on the first page.
    auto* below = addBox(420, 200, 200, 100, tabs->getPage(0));
    FocusManager::setFocus(below);
    pump.frames(1);
    stroke(KeyCode::KEY_UP_ARROW);
    EXPECT_TRUE(tabs->getTab(0)->isFocused());
    EXPECT_EQ(tabs->getSelectedIndex(), 0);
}

TEST_F(TabWidgetTest, SelectOnFocusFollowsTheFocusAlongTheBar) {
    auto* tabs = makeTabs(3);
    tabs->selectOnFocus = true;
    settle();
    FocusManager::setFocus(tabs->getTab(0));
    pump.frames(1);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_TRUE(tabs->getTab(1)->isFocused());
    // The focus moved by key is enough to change the selection; no click or confirming key is
    // sent.
    EXPECT_EQ(tabs->getSelectedIndex(), 1);
}

} // namespace
