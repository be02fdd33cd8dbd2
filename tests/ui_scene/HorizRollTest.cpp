/*
 * Checks a row that shows one of several options and turns between them by arrow, key, d-pad,
 * swipe or drag. A turn has two moments that the tests keep apart: the change callback, which
 * fires when the turn is asked for, and the end of the roll, when the page view rests on the new
 * page. The fixture owns the item behind the row and collects the reported indexes in one list, so
 * a test can check both the order and the number of reports.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "2d/CCLabel.h"
#include "ui/CHorizRollLayer.h"
#include "ui/CocosGUI.h"
#include "ui/FocusManager.h"

using namespace cocos2d;

namespace {

class HorizRollTest : public UiTest {
protected:
    // Builds a row on the page from a fresh item. The row gets a plain pointer while the fixture
    // keeps the ownership, so a second call destroys the item of the row before it; a test that
    // makes several rows removes the old one first. The list of changes is not cleared here.
    CHorizRollLayer* makeRow(std::vector<std::string> options, int selected = 0) {
        item = std::make_unique<HorizRollItem>("Title", "Sub", std::move(options));
        item->setSelectedIndex(selected);
        // Attached after the start index is set, so choosing that index cannot itself land in the
        // list of changes.
        item->setOnChange([this](int index, CHorizRollLayer*) { changes.push_back(index); });
        auto* row = CHorizRollLayer::create();
        row->setItem(item.get());
        page->addChild(row);
        pump.frames(1);
        return row;
    }
    int current(CHorizRollLayer* row) { return static_cast<int>(row->getPageView()->getCurrentPageIndex()); }
    // Waits for both signs of a turn: the page view has arrived and the latest report names the
    // same index. The report alone would be too early, since it comes before the roll ends.
    bool settleTo(CHorizRollLayer* row, int index) {
        return pumpUntil([&] { return current(row) == index && !changes.empty() && changes.back() == index; });
    }
    // Drags one finger along the row at height 59 with a stop halfway. A frame runs after each
    // step, so that began, moved and ended are handled one at a time and not in a single frame.
    void swipe(float fromX, float toX) {
        auto* input = InputInjector::getInstance();
        input->touchBegan(0, Vec2(fromX, 59));
        pump.frames(1);
        input->touchMoved(0, Vec2((fromX + toX) / 2, 59));
        pump.frames(1);
        input->touchEnded(0, Vec2(toX, 59));
        pump.frames(1);
    }

    std::unique_ptr<HorizRollItem> item;
    std::vector<int> changes;
};

TEST_F(HorizRollTest, NoOptionsHidesBothArrowsAndStepsNowhere) {
    auto* row = makeRow({});
    EXPECT_TRUE(row->getPageView()->getItems().empty());
    EXPECT_FALSE(row->getLeftButton()->isVisible());
    EXPECT_FALSE(row->getRightButton()->isVisible());
    row->showNext();
    row->showPrevious();
    // Time passes before the check, so a roll or report that came late would still be caught.
    pump.advance(1);
    EXPECT_TRUE(changes.empty());
}

TEST_F(HorizRollTest, OneOptionShowsOnlyAnEnabledRightArrowAndItsValueClicks) {
    int clicks = 0;
    item = std::make_unique<HorizRollItem>("Title", "Sub", std::vector<std::string>{"only"});
    item->setOnClick([&](Ref*) { ++clicks; });
    // Built by hand because makeRow sets no click listener. The row is never added to a page and
    // no frame is pumped, so the listener is called directly instead of through a touch.
    auto* row = CHorizRollLayer::create();
    row->setItem(item.get());
    EXPECT_FALSE(row->getLeftButton()->isVisible());
    EXPECT_TRUE(row->getRightButton()->isVisible());
    EXPECT_EQ(row->getRightImage(), "horizroll_arrow_right_icon.png");
    row->getPageView()->getClickEventListener()(row->getPageView());
    EXPECT_EQ(clicks, 1);
}

TEST_F(HorizRollTest, StepsStopAtBothEndsWithDisabledArrowsAndReportEachTurnOnceAsItBegins) {
    auto* row = makeRow({"a", "b", "c"});
    EXPECT_EQ(row->getLeftImage(), "horizroll_arrow_left_disenable_icon.png");
    row->showPrevious();
    EXPECT_EQ(current(row), 0);
    pump.advance(1);
    EXPECT_TRUE(changes.empty()) << "no turn, no report";
    row->showNext();
    // Checked with no frame pumped after showNext, which proves that the report comes from within
    // the call.
    EXPECT_EQ(changes, std::vector<int>{1}) << "reported at the request, not when the roll ends";
    ASSERT_TRUE(settleTo(row, 1));
    EXPECT_EQ(row->getLeftImage(), "horizroll_arrow_left_icon.png");
    row->showNext();
    ASSERT_TRUE(settleTo(row, 2));
    EXPECT_EQ(row->getRightImage(), "horizroll_arrow_right_disenable_icon.png");
    row->showNext();
    pump.advance(1);
    EXPECT_EQ(current(row), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2})) << "once per turn";
}

// What the player sees change is the choice from his click on: an arrow
// clicked, a key, the d-pad, a swipe on the row or a drag of the value all
// report the new choice while its roll is still under way, and the roll's
// end reports nothing more.
TEST_F(HorizRollTest, EachWayOfTurningReportsTheChoiceBeforeItsRollEnds) {
    auto* input = InputInjector::getInstance();
    struct Way {
        const char* name;
        std::function<void()> turn;
    };
    const std::vector<Way> ways = {
        {"the right arrow clicked", [&] { tap(1355, 60); }},
        {"the right arrow key", [&] { stroke(KeyCode::KEY_RIGHT_ARROW); }},
        {"the d-pad's right", [&] { padStroke(1013); }},
        {"a swipe to the left on the row", [&] { swipe(700, 450); }},
        {"the value dragged to the left",
         [&] {
             // The finger travels 100 units, from 1260 to 1160. That is too short for a swipe on
             // the row, so the turn has to come from dragging the value itself.
             input->touchBegan(0, Vec2(1260, 64));
             pump.frames(1);
             input->touchMoved(0, Vec2(1200, 64));
             pump.frames(1);
             input->touchEnded(0, Vec2(1160, 64));
             pump.frames(1);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // makeRow starts a new row at index 0 but keeps the old reports, so the list is emptied
        // for each way.
        changes.clear();
        auto* row = makeRow({"a", "b", "c"});
        FocusManager::setFocus(row);
        pump.frames(1);
        way.turn();
        EXPECT_EQ(changes, std::vector<int>{1});
        EXPECT_TRUE(row->getPageView()->isAutoScrolling()) << "its roll still under way";
        ASSERT_TRUE(pumpUntil([&] { return !row->getPageView()->isAutoScrolling(); }));
        // Two more frames after the roll has stopped give a second report the chance to show up
        // before the list is compared again.
        pump.frames(2);
        EXPECT_EQ(current(row), 1);
        EXPECT_EQ(changes, std::vector<int>{1}) << "nothing more at the roll's end";
        row->removeFromParent();
        pump.frames(1);
    }
}

TEST_F(HorizRollTest, KeysActOnlyWhileTheRowHasTheFocus) {
    auto* row = makeRow({"a", "b", "c"});
    // The box alone can take the focus while the key goes by the row.
    auto* other = addBox(600, 700);
    row->setFocusEnabled(false);
    FocusManager::setFocus(other);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    padStroke(1013);
    pump.advance(1);
    ASSERT_FALSE(row->isFocused());
    EXPECT_EQ(current(row), 0);
    row->setFocusEnabled(true);
    FocusManager::setFocus(row);
    pump.frames(1);
    stroke(KeyCode::KEY_RIGHT_ARROW);
    ASSERT_TRUE(settleTo(row, 1));
    // 1012 is the d-pad's left, the counterpart of 1013, so the row returns from 1 to 0.
    padStroke(1012);
    ASSERT_TRUE(settleTo(row, 0));
}

TEST_F(HorizRollTest, AValueLongerThanItsAreaShrinksOntoOneLine) {
    auto* row = makeRow({"576P", "接收所有人的消息"});
    const auto& pages = row->getPageView()->getItems();
    ASSERT_EQ(pages.size(), 2u);
    auto label = [&](size_t at) { return static_cast<ui::Text*>(pages.at(at))->getLabel(); };
    EXPECT_EQ(label(0)->getStringNumLines(), 1);
    EXPECT_FLOAT_EQ(label(0)->getRenderingFontSize(), 36) << "a value that fits keeps its size";
    EXPECT_EQ(label(1)->getStringNumLines(), 1) << "no second line to be cut off";
    EXPECT_LT(label(1)->getRenderingFontSize(), 36);
    // 248 is the width the value has to fit. The line must stay within it as well as being single,
    // or a shrunken text could still be cut at the side.
    EXPECT_LE(label(1)->getTextLayout().lineWidths.at(0), 248);
}

TEST_F(HorizRollTest, OnlySwipesLongerThan200Step) {
    auto* row = makeRow({"a", "b", "c"}, 1);
    // 700 - 520 = 180 units stays under the limit of 200, while the 250 and 300 units of the later
    // swipes pass it. The row starts at index 1 so that a wrong step in either direction would
    // show.
    swipe(700, 520);
    pump.advance(1);
    EXPECT_EQ(current(row), 1) << "180 units is not a swipe";
    swipe(700, 700);
    pump.advance(1);
    EXPECT_EQ(current(row), 1);
    swipe(700, 450);
    ASSERT_TRUE(settleTo(row, 2)) << "leftwards goes to the next option";
    swipe(300, 600);
    ASSERT_TRUE(settleTo(row, 1));
}

} // namespace
