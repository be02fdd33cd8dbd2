/*
 * Drives list and page views through layout, jumps, injected touches, wheel notches and focus
 * requests, then checks where the rows end up. Many tests start from the fixture's list of ten
 * rows, 90 high and 10 apart, in a view 300 high. Its content is 990 high, so the inner
 * container's y runs from -690 with the first row at the top to 0 with the last row at the bottom.
 * A row's place in the view is its boundary plus that y. Gestures alternate injector calls with
 * pumped frames.
 */
#include "WidgetTestSupport.h"

#include "renderer/Renderer.h"
#include "ui/CocosGUI.h"

#include <cmath>
#include <vector>

using namespace cocos2d;
using ui::ListView;
using ui::ScrollView;
using ui::Widget;

namespace {

// Makes a row of a fixed size with nothing in it, so the expected layout follows from the sizes
// alone.
Widget* row(float width, float height) {
    auto* item = ui::Layout::create();
    item->setContentSize(Size(width, height));
    return item;
}

// Holds the list under test and the log of its scroll events. In world space the view spans x 100
// to 500 and y 100 to 400, and the touch points of the tests are relative to that.
class ListViewFixture : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        list = ListView::create();
        list->setContentSize(Size(400, 300));
        list->setPosition(Vec2(100, 100));
        list->setItemsMargin(10);
        list->setBounceEnabled(true);
        list->addEventListener([this](Ref*, ScrollView::EventType type) { scrollEvents.push_back(type); });
        page->addChild(list);
        for (int i = 0; i < 10; ++i) {
            list->pushBackCustomItem(row(400, 90));
        }
        // Boundaries and the inner size depend on the layout, so it has to run before the jump
        // that uses them.
        list->forceDoLayout();
        list->doLayout();
        list->jumpToTop();
        pump.frames(1);
        // Jumps log events too; clearing leaves each test with only the events it causes itself.
        scrollEvents.clear();
    }

    // Tells whether an event came at least once since the log was cleared, not when or how often.
    bool saw(ScrollView::EventType type) const {
        return std::find(scrollEvents.begin(), scrollEvents.end(), type) != scrollEvents.end();
    }

    // Presses, moves in equal steps with a frame after each, and lifts at the end point. The
    // number of steps sets the finger's speed: 180 in 3 steps is 60 a frame, 135 in 9 steps is 15.
    void drag(const Vec2& from, const Vec2& to, int steps) {
        InputInjector* input = InputInjector::getInstance();
        input->touchBegan(0, from);
        pump.frames(1);
        for (int i = 1; i <= steps; ++i) {
            // The cast keeps the fraction; in whole numbers i / steps would be 0 until the last
            // step.
            input->touchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
            pump.frames(1);
        }
        input->touchEnded(0, to);
        pump.frames(1);
    }

    ListView* list = nullptr;
    std::vector<ScrollView::EventType> scrollEvents;
};

} // namespace

// Boundaries are measured inside the inner container, where y grows upwards: row 0 has its top at
// 990, row 1 at 890 and row 9 at 90.
TEST_F(ListViewFixture, StacksItemsTopDownWithTheMargin) {
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 10 * 90 + 9 * 10));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 300.0f - 990.0f) << "the top shows first";
    for (int i = 0; i < 10; ++i) {
        Widget* item = list->getItem(i);
        EXPECT_FLOAT_EQ(item->getTopBoundary(), 990.0f - i * 100.0f) << "item " << i;
    }
    EXPECT_EQ(list->getChildrenCount(), 10) << "children are the items, not the inner container";
}

// After the insert at 1 and the removal at 0 the tall row leads and the old rows 1 to 9 follow,
// which makes the content 200 + 9 * 90 + 9 * 10 = 1100 high.
TEST_F(ListViewFixture, InsertAndRemoveKeepTheOrder) {
    Widget* first = list->getItem(0);
    Widget* tall = row(400, 200);
    list->insertCustomItem(tall, 1);
    list->removeItem(0);
    list->doLayout();
    EXPECT_EQ(list->getItem(0), tall);
    EXPECT_EQ(list->getIndex(first), -1);
    EXPECT_EQ(list->getItems().size(), 10);
    EXPECT_FLOAT_EQ(tall->getTopBoundary(), list->getInnerContainerSize().height);
    // The second row starts below the tall row's 200 and one margin of 10.
    EXPECT_FLOAT_EQ(list->getItem(1)->getTopBoundary(), list->getInnerContainerSize().height - 210.0f);
    list->removeItem(99);   // out of range: nothing
    EXPECT_EQ(list->getItems().size(), 10);
}

TEST_F(ListViewFixture, JumpsToTheEndsAndToAnItem) {
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLL_TO_BOTTOM));
    list->jumpToTop();
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -690.0f);
    // Lays the row's top on the view's top. Row 5 has its top at 490, so y becomes 300 - 490 =
    // -190.
    list->jumpToItem(5, Vec2::ANCHOR_MIDDLE_TOP, Vec2::ANCHOR_MIDDLE_TOP);
    EXPECT_FLOAT_EQ(list->getItem(5)->getTopBoundary() + list->getInnerContainerPosition().y, 300.0f);
    // Row 9 has its top at 90, which would ask for y = 210, but the container stops at 0.
    list->jumpToItem(9, Vec2::ANCHOR_MIDDLE_TOP, Vec2::ANCHOR_MIDDLE_TOP);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f) << "never past the end";
}

// The content follows the finger, so 180 upwards takes y from -690 towards -510. The first check
// accepts anything above -540.
TEST_F(ListViewFixture, AFlickScrollsOnAfterTheFingerLifts) {
    drag(Vec2(300, 150), Vec2(300, 330), 3);
    // Taken just after the lift, so the movement measured from here on happens without a finger.
    const float released = list->getInnerContainerPosition().y;
    EXPECT_GT(released, -690.0f + 150.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING_BEGAN));
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING_ENDED));
    pump.advance(1.5);
    const float settled = list->getInnerContainerPosition().y;
    EXPECT_GT(settled, released + 50.0f) << "inertia carries the list on";
    EXPECT_LE(settled, 0.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::AUTOSCROLL_ENDED));
}

// Pulling 200 down from the top asks for a y below -690, where there is no content. With inertia
// off, the way back is the work of the bounce that SetUp switched on.
TEST_F(ListViewFixture, PullingPastTheTopSpringsBack) {
    list->setPullMargin(90);
    list->setInertiaScrollEnabled(false);
    drag(Vec2(300, 350), Vec2(300, 150), 10);
    pump.frames(1);
    pump.advance(1.0);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -690.0f);
    EXPECT_TRUE(saw(ScrollView::EventType::BOUNCE_TOP));
}

// The button becomes row 0, so the content grows to 1090 and the top position moves to y = -790.
TEST_F(ListViewFixture, DraggingOverAButtonScrollsAndCancelsItsClick) {
    auto* button = ui::Button::create("", "", "");
    // Makes the size set next hold, instead of the button taking its size from its content.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(400, 90));
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    list->insertCustomItem(button, 0);
    list->doLayout();
    list->jumpToTop();
    pump.frames(1);
    const float before = list->getInnerContainerPosition().y;
    drag(Vec2(300, 350), Vec2(300, 450), 5);   // starts on the button (the top row), pushes the list up
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(list->getInnerContainerPosition().y, before + 50.0f);
    pump.advance(1.5);
    // Scrolling may have carried the button out of view. Back at the top it covers world y 310 to
    // 400, so the tap at 350 lands on it.
    list->jumpToTop();
    pump.frames(1);
    tap(Vec2(300, 350));
    EXPECT_EQ(clicks, 1) << "a plain tap still clicks";
}

// The drag leaves y near -555. Row 1 then has its top at 890 - 555 = 335, 35 above the view's top,
// and row 2 at 235, 65 below it, so the list settles on row 1 with y = -590.
TEST_F(ListViewFixture, MagneticListSettlesWithAnItemOnItsEdge) {
    list->setMagneticType(ListView::MagneticType::BOTH_END);
    list->setInertiaScrollEnabled(false);
    drag(Vec2(300, 150), Vec2(300, 285), 9);   // 135 down the list: between two rows
    pump.advance(1.0);
    // The content's upper edge as seen from the view's bottom: 990 - 590 = 400 once row 1 has
    // settled.
    const float top = list->getInnerContainerPosition().y + list->getInnerContainerSize().height;
    float nearest = 1e9f;
    for (Widget* item : list->getItems()) {
        nearest = std::min(nearest, std::fabs(list->getInnerContainerPosition().y + item->getTopBoundary() - 300.0f));
    }
    EXPECT_LT(nearest, 0.01f) << "a row's top sits on the view's top";
    EXPECT_FLOAT_EQ(top - 300.0f, 100.0f) << "the nearer row is the second one";
}

// At y = -690 row 2 shows from 10 to 100, while row 3 has its top at exactly 0: a row that only
// touches the edge counts as out of view. Both switching on and switching off take effect without
// a frame.
TEST_F(ListViewFixture, RowsOutOfViewAreHiddenWhenAsked) {
    list->setVisibleFalseWhenCannotSee(true);
    EXPECT_TRUE(list->getItem(0)->isVisible());
    EXPECT_TRUE(list->getItem(2)->isVisible());
    EXPECT_FALSE(list->getItem(3)->isVisible());
    EXPECT_FALSE(list->getItem(9)->isVisible());
    list->jumpToBottom();
    EXPECT_FALSE(list->getItem(0)->isVisible());
    EXPECT_TRUE(list->getItem(9)->isVisible());
    list->setVisibleFalseWhenCannotSee(false);
    EXPECT_TRUE(list->getItem(0)->isVisible());
}

// Culled rows are left out of the frame's drawing only: they stay visible,
// so focus and hit tests still find them; without clipping nothing is
// culled, as a row outside the view would show.
TEST_F(ListViewFixture, RowsOutOfViewAreNotDrawnButStayVisible) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    pump.frames(1);
    // The count describes the last frame drawn, so a frame is pumped between a change and the
    // reading that checks it.
    const unsigned int allDrawn = renderer->getDrawnNodeCount();
    list->setCullItemsOutOfView(true);
    pump.frames(1);
    EXPECT_EQ(allDrawn - renderer->getDrawnNodeCount(), 7u) << "rows 3 to 9 lie below the view";
    for (ssize_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(list->getItem(i)->isVisible()) << i;
        EXPECT_EQ(list->getItem(i)->isCulled(), i >= 3) << i;
    }
    list->jumpToBottom();
    pump.frames(1);
    EXPECT_TRUE(list->getItem(0)->isCulled());
    EXPECT_FALSE(list->getItem(9)->isCulled());

    // A row added while the list shows its end is drawn in the same frame
    // it is laid out.
    list->pushBackCustomItem(row(400, 90));
    list->forceDoLayout();
    list->jumpToBottom();
    pump.frames(1);
    // With eleven rows shown at the end, row i has its bottom at 1000 - 100 * i. Row 8 stands at
    // 200 to 290, but row 7 begins at exactly 300 and is out.
    EXPECT_FALSE(list->getItem(10)->isCulled());
    EXPECT_FALSE(list->getItem(8)->isCulled());
    EXPECT_TRUE(list->getItem(7)->isCulled());

    list->setClippingEnabled(false);
    pump.frames(1);
    // The one extra node is the row added above.
    EXPECT_EQ(renderer->getDrawnNodeCount(), allDrawn + 1);
    list->setClippingEnabled(true);
    list->setCullItemsOutOfView(false);
    pump.frames(1);
    EXPECT_EQ(renderer->getDrawnNodeCount(), allDrawn + 1);
}

// A list that makes its rows' insides late hears, after every layout and
// every move, the rows standing within the reach of its view (rows 90 high
// and 10 apart in a view of 300, a reach of 100).
TEST_F(ListViewFixture, TellsTheRowsNearItsViewAfterEachLayoutAndMove) {
    using Run = std::pair<ssize_t, ssize_t>;
    std::vector<Run> told;
    // Setting the callback reports at once, without waiting for a move. The pair is half-open: end
    // is one past the last row told.
    list->setRowsNearView([&](ssize_t first, ssize_t end) { told.emplace_back(first, end); }, 100);
    ASSERT_FALSE(told.empty());
    // The reach widens the view to -100 to 400. Row 3 stands at -90 to 0 and is told; row 4 has
    // its top at exactly -100 and is not.
    EXPECT_EQ(told.back(), Run(0, 4)) << "three rows in view and the one just below";
    told.clear();
    list->jumpToBottom();
    ASSERT_FALSE(told.empty());
    // At the end row 6 begins at 300, within reach, and row 5 at 400, just outside it.
    EXPECT_EQ(told.back(), Run(6, 10));
    told.clear();
    list->pushBackCustomItem(row(400, 90));
    EXPECT_TRUE(told.empty()) << "not before the layout";
    list->forceDoLayout();
    list->jumpToBottom();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), Run(7, 11));
    told.clear();
    // The callback refers to a local vector, so it must not stay set once this test body ends.
    list->setRowsNearView(nullptr, 0);
    list->jumpToTop();
    EXPECT_TRUE(told.empty());
}

// A long list scrolled a step at a time, each way: after every frame the
// culled rows are exactly those outside the view and the frame draws the
// same nodes as the rows in view, whether it found them by looking at every
// row or only at those near the view.
TEST_F(WidgetTest, ALongListScrolledStepByStepCullsExactlyTheRowsOutOfView) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    for (const auto direction : {ScrollView::Direction::VERTICAL, ScrollView::Direction::HORIZONTAL}) {
        const bool vertical = direction == ScrollView::Direction::VERTICAL;
        auto* list = ListView::create();
        list->setDirection(direction);
        list->setContentSize(Size(400, 300));
        list->setClippingEnabled(true);
        list->setItemsMargin(4);
        page->addChild(list);
        for (int i = 0; i < 200; ++i) {
            // Lengths vary from 30 to 119, so rows do not fall on a fixed pitch: the first four
            // are 30, 67, 104 and 51.
            const float length = 30.0f + static_cast<float>((i * 37) % 90);
            list->pushBackCustomItem(vertical ? row(400, length) : row(length, 300));
        }
        list->forceDoLayout();
        list->doLayout();
        list->jumpToTop();
        list->jumpToLeft();
        pump.frames(1);
        const unsigned int withoutCulling = renderer->getDrawnNodeCount();
        list->setCullItemsOutOfView(true);
        pump.frames(1);
        const unsigned int baseNodes = withoutCulling - 200;  // the page and the list's own

        const Size inner = list->getInnerContainerSize();
        // How far the container can travel: the content's length less the view's.
        const float span = vertical ? inner.height - 300.0f : inner.width - 400.0f;
        std::vector<float> offsets;
        for (float at = 0; at <= span; at += 37.0f) offsets.push_back(at);
        // The way back starts at the far end and uses another step, so it stops mostly at other
        // places than the way out.
        for (float at = span; at >= 0; at -= 53.0f) offsets.push_back(at);
        offsets.push_back(span / 2);  // a jump across most of the list
        offsets.push_back(0);
        for (const float at : offsets) {
            // Offsets count from the first row: vertically y climbs from -span to 0, horizontally
            // x falls from 0 to -span.
            list->setInnerContainerPosition(vertical ? Vec2(0, -span + at) : Vec2(-at, 0));
            pump.frames(1);
            // Read back so that the rows are judged by the position the list really took.
            const Vec2 shift = list->getInnerContainerPosition();
            unsigned int inView = 0;
            for (ssize_t i = 0; i < 200; ++i) {
                Widget* item = list->getItem(i);
                // The comparisons are strict, so a row that merely touches an edge of the view is
                // expected to be culled.
                const bool shown = item->getRightBoundary() + shift.x > 0 && item->getLeftBoundary() + shift.x < 400 &&
                                   item->getTopBoundary() + shift.y > 0 && item->getBottomBoundary() + shift.y < 300;
                inView += shown ? 1 : 0;
                ASSERT_EQ(item->isCulled(), !shown) << (vertical ? "vertical" : "horizontal") << " at " << at
                                                    << ", row " << i;
            }
            EXPECT_EQ(renderer->getDrawnNodeCount(), baseNodes + inView) << "at " << at;
        }
        // Left on the page, this list would add its nodes to the counts of the next direction.
        list->removeFromParent();
    }
}

// Row 4 is shown at the top with y = 300 - 590 = -290. Five more rows add 500 to the height and
// raise its boundary by as much, so the container has to go down to y = -790 for the row to stay
// put.
TEST_F(ListViewFixture, GrowingContentKeepsTheTopInPlace) {
    list->setStayPosition(true);
    list->jumpToItem(4, Vec2::ANCHOR_MIDDLE_TOP, Vec2::ANCHOR_MIDDLE_TOP);
    const float shownTop = list->getItem(4)->getTopBoundary() + list->getInnerContainerPosition().y;
    for (int i = 0; i < 5; ++i) {
        list->pushBackCustomItem(row(400, 90));
    }
    list->doLayout();
    EXPECT_FLOAT_EQ(list->getItem(4)->getTopBoundary() + list->getInnerContainerPosition().y, shownTop)
        << "rows added at the end do not move what is shown";
}

// A single row of 50 cannot fill the view, so the inner container keeps the view's height and y =
// 0 is both ends at once. The row hangs from the top, at 250 to 300.
TEST_F(WidgetTest, ShortListCountsAsScrolledToItsEnd) {
    auto* list = ListView::create();
    list->setContentSize(Size(400, 300));
    page->addChild(list);
    list->pushBackCustomItem(row(400, 50));
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 300));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(list->getItem(0)->getTopBoundary(), 300.0f);
}

// Pages lie side by side, each 500 wide, so page n is shown at inner x = -500 * n.
TEST_F(WidgetTest, PageViewTurnsOnePageAtATimeAndReportsTurning) {
    auto* pages = ui::PageView::create();
    pages->setContentSize(Size(500, 300));
    pages->setPosition(Vec2(100, 100));
    page->addChild(pages);
    for (int i = 0; i < 3; ++i) {
        pages->addPage(row(500, 300));
    }
    pages->doLayout();
    int turns = 0;
    pages->addEventListener([&](Ref*, ui::PageView::EventType) { ++turns; });
    pump.frames(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    InputInjector* input = InputInjector::getInstance();
    input->touchBegan(0, Vec2(500, 250));
    pump.frames(1);
    // Moves 4 * 30 = 120 to the left, well short of half a page.
    for (int i = 1; i <= 4; ++i) {
        input->touchMoved(0, Vec2(500 - i * 30.0f, 250));
        pump.frames(1);
    }
    input->touchEnded(0, Vec2(380, 250));
    pump.advance(1.0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1) << "a short drag to the left turns to the next page";
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -500.0f);
    EXPECT_EQ(turns, 1);

    // With a duration of zero the turn is complete when the call returns; no frame is pumped
    // before the checks.
    pages->scrollToPage(2, 0.0f);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -1000.0f);
    pages->scrollToPage(7);
    pump.advance(1.0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2) << "past the last page stays on it";

    // The same turn asked for twice while it runs is one turn away from page 2.
    turns = 0;
    pages->scrollToPage(0);
    // Lets the first turn get under way, so the second request meets it running.
    pump.frames(1);
    pages->scrollToPage(0);
    pump.advance(1.0);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(turns, 1);
}

// A row that the keys or a page focus comes into view whole, by the least
// move; one focused by the pointer stays where it was pointed at.
TEST_F(ListViewFixture, AFocusedRowComesIntoViewWholeAndAPointedOneStays) {
    // The focused widget belongs to the class, not to one list, so any earlier focus is dropped
    // first.
    Widget::cleanFocusWidget();
    for (auto* item : list->getItems()) item->setFocusEnabled(true);
    // Compares in world space, where the view runs from 100 to 400, with half a unit of slack for
    // rounding.
    auto inView = [this](Widget* item) {
        const float bottom = item->convertToWorldSpace(Vec2::ZERO).y;
        const float top = item->convertToWorldSpace(Vec2(0, item->getContentSize().height)).y;
        return bottom >= 100.0f - 0.5f && top <= 400.0f + 0.5f;
    };
    struct Step {
        int row;
        bool byPointer;
        bool shown;   // whole in the view afterwards
    };
    // Each step starts where the one before left the list, so the order matters. Row 1 is already
    // whole, row 5 takes y to -400, row 8 to -100 and row 0 back to -690; rows 9 and 7 are pointed
    // at while out of view and stay there.
    const Step steps[] = {
        {1, false, true}, {5, false, true}, {9, true, false}, {8, false, true}, {0, false, true}, {7, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        Widget* item = list->getItems().at(step.row);
        const float before = list->getInnerContainerPosition().y;
        const bool wasShown = inView(item);
        item->requestFocus(step.byPointer);
        EXPECT_EQ(inView(item), step.shown);
        if (step.byPointer || wasShown) {
            EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, before) << "not moved";
        }
    }
    // Brought up from below, the row stands on the lower edge: the least move.
    list->jumpToTop();
    // Row 4 has its bottom at 500 in the content, so y becomes -500.
    list->getItems().at(4)->requestFocus();
    EXPECT_NEAR(list->getItems().at(4)->convertToWorldSpace(Vec2::ZERO).y, 100.0f, 0.5f);
}

// The wheel over the list turns its rows a notch at a time, between its
// ends; beside it the wheel turns nothing, and a page view takes no wheel.
TEST_F(ListViewFixture, TheWheelTurnsTheRowsBetweenTheEnds) {
    InputInjector* input = InputInjector::getInstance();
    const float top = list->getInnerContainerPosition().y;
    ASSERT_LT(top, 0.0f);
    input->mouseScrolled(Vec2(50, 250), 0, 1);
    pump.frames(1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top) << "beside the list";
    input->mouseScrolled(Vec2(300, 250), 0, 1);
    pump.frames(1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top + ListView::kWheelStep);
    // Far more notches than the content has room for: the container stops at the end instead of
    // running past it.
    input->mouseScrolled(Vec2(300, 250), 0, 50);
    pump.frames(1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.0f) << "the last row on the lower edge";
    input->mouseScrolled(Vec2(300, 250), 0, -50);
    pump.frames(1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top) << "the first row on the upper edge";

    // This page view is never added to the page; only its default settings are asked for.
    auto* pages = ui::PageView::create();
    EXPECT_FLOAT_EQ(pages->getWheelStep(), 0.0f);
    EXPECT_FALSE(pages->isFollowingFocus());
    EXPECT_TRUE(list->isFollowingFocus());
}
