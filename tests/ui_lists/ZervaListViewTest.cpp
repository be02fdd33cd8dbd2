/*
 * Runs a vertical list through simulated frames and time and checks when it asks for its next
 * page. The fixture counts the calls of onLoadMore in loads; a test adds rows where it needs them,
 * arms the list with setLoadMoreEnabled and lets the pump run. Arming takes effect only after a
 * delay, which the first test places between 1.4 and 1.6 seconds. The last test leaves the list
 * alone and follows the animated text of a footer of its own.
 */
#include "ListsTestSupport.h"
#include "core/Utils.h"
#include "ui/LoadMoreLayout.h"
#include "ui/ZervaListView.h"

using namespace cocos2d;

namespace {

class ZervaListViewTest : public ListsTest {
protected:
    void SetUp() override {
        ListsTest::SetUp();
        list = ZervaListView::create();
        list->setDirection(ui::ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(false);
        list->setContentSize(Size(600, 500));
        list->setPosition(Vec2(100, 100));
        list->onLoadMore = [this] { ++loads; };
        page->addChild(list);
    }
    void addRows(int count) {
        for (int i = 0; i < count; ++i) {
            auto* row = ui::Layout::create();
            row->setContentSize(Size(600, 100));
            list->pushBackCustomItem(row);
        }
        // Positions the rows now, so that a jump or a check of the bottom end made right
        // afterwards sees the full height.
        list->forceDoLayout();
        pump.frames(1);
    }

    ZervaListView* list = nullptr;
    int loads = 0;
};

TEST_F(ZervaListViewTest, ShortListAsksForTheNextPageOnceAfterArming) {
    addRows(2);
    list->setLoadMoreEnabled(true);
    pump.advance(1.4);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(list->getLoadMoreFooter(), nullptr);
    pump.advance(0.2);
    EXPECT_EQ(loads, 1);
    ASSERT_NE(list->getLoadMoreFooter(), nullptr);
    EXPECT_EQ(list->getItems().back(), list->getLoadMoreFooter());
    EXPECT_EQ(list->getLoadMoreFooter()->getContentSize(), Size(600, 58));
    // Arming again while the footer shows fires nothing.
    list->setLoadMoreEnabled(true);
    pump.advance(3);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(list->getItems().size(), 3u);
    // The page arrives: footer out (a second removal does nothing).
    list->removeLoadMoreFooter();
    list->removeLoadMoreFooter();
    EXPECT_EQ(list->getItems().size(), 2u);
    // The list was armed while loading, so the next check asks again.
    pump.frames(2);
    EXPECT_EQ(loads, 2);
}

TEST_F(ZervaListViewTest, LongListAsksOnlyAtTheBottomEnd) {
    // Twenty rows of 100 make 2000 against a view of 500, so at the top the armed list has no
    // reason to ask and stays armed.
    addRows(20);
    list->jumpToTop();
    list->setLoadMoreEnabled(true);
    pump.advance(2);
    EXPECT_EQ(loads, 0);
    EXPECT_TRUE(list->isLoadMoreArmed());
    list->jumpToBottom();
    pump.frames(2);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(list->isLoadMoreArmed());
    pump.frames(10);
    EXPECT_EQ(loads, 1);
}

TEST_F(ZervaListViewTest, DisablingInsideTheDelayDoesNotStopThePendingArming) {
    list->setLoadMoreEnabled(true);
    pump.advance(0.5);
    list->setLoadMoreEnabled(false);
    // 0.5 + 1.2 = 1.7 seconds since the first call, past the delay, so the load fires although the
    // list was disabled at 0.5.
    pump.advance(1.2);
    EXPECT_EQ(loads, 1);
}

TEST_F(ZervaListViewTest, EmptyCallbackStillAddsTheFooterAndDisarms) {
    list->onLoadMore = nullptr;
    list->setLoadMoreEnabled(true);
    pump.advance(1.6);
    EXPECT_NE(list->getLoadMoreFooter(), nullptr);
    EXPECT_FALSE(list->isLoadMoreArmed());
}

TEST_F(ZervaListViewTest, FooterTextStartsWithThreeDotsAndCyclesEveryTwoSeconds) {
    auto* footer = LoadMoreLayout::create();
    page->addChild(footer);
    const std::string tip = Utils::getString("load_more_tips");
    // Should the lookup hand back the key itself, the comparisons below would still match, so the
    // test stops here.
    ASSERT_NE(tip, "load_more_tips");
    EXPECT_EQ(footer->getShownTip(), tip + "...");
    // Samples at 0.5, 1.0, 1.5, 2.0, 2.5 and 3.0 seconds: the three dots come back at 2.5, four
    // steps after the first sample.
    const std::string expected[] = {tip + "...", tip, tip + ".", tip + "..", tip + "...", tip};
    for (const std::string& text : expected) {
        pump.advance(0.5);
        EXPECT_EQ(footer->getShownTip(), text);
    }
}

} // namespace
