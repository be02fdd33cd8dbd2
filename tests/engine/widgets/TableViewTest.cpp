/*
 * Drives a TableView of 10000 rows through loading, scrolling, taps and drags, and checks which
 * cells it keeps in use. Rows is data source and delegate in one and records the table's calls for
 * the tests to read. The content's y offset runs from minContainerOffset().y, with the first row
 * at the top, up to 0, with the last row at the bottom; 400000 of content in a view of 400 makes
 * the lowest offset -399600. A second part replaces the layout methods with a two-column grid.
 */
#include "WidgetTestSupport.h"

#include "extension/cocos-ext.h"

#include <set>

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

constexpr ssize_t kRows = 10000;
constexpr float kRowHeight = 40.0f;
const Size kViewSize(600, 400);

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(kViewSize.width, kRowHeight); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        ++asked;
        // Reuse comes first, so created rises only when the table has no spare cell to give back.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // Set on reused cells too; expectVisibleRows() compares this tag with the cell's index, so
        // a cell left with an old row's tag shows up.
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return rows; }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    ssize_t rows = kRows;
    int asked = 0;
    int created = 0;
    int recycled = 0;
    std::vector<ssize_t> touched;
    std::vector<ssize_t> highlighted;
};

class TableViewFixture : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        table = TableView::create(&rows, kViewSize);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 100));
        page->addChild(table);
        table->reloadData();
        pump.frames(1);
    }

    // The used cells are one run of rows that covers the view exactly.
    void expectVisibleRows() {
        // Distance scrolled down from the top: 0 at the lowest offset. When the offset is 137
        // higher, 137 / 40 truncates to 3, the first row in view.
        const float offsetFromTop = -table->minContainerOffset().y + table->getContentOffset().y;
        const ssize_t first = static_cast<ssize_t>(offsetFromTop / kRowHeight);
        std::set<ssize_t> used;
        for (TableViewCell* cell : table->getUsedCells()) {
            used.insert(cell->getIdx());
            EXPECT_EQ(cell->getTag(), cell->getIdx());
            // top-down: row i sits i rows below the top of the content
            EXPECT_FLOAT_EQ(cell->getPositionY(), kRows * kRowHeight - (cell->getIdx() + 1) * kRowHeight);
        }
        ASSERT_FALSE(used.empty());
        EXPECT_LE(*used.begin(), first);
        // Ten full rows fit, so with first 3 the run must reach row 12 at least; near the end the
        // limit is the last row, 9999. A row that shows partly at the bottom edge isn't demanded.
        EXPECT_GE(*used.rbegin(), std::min(kRows - 1, first + static_cast<ssize_t>(kViewSize.height / kRowHeight) - 1));
        EXPECT_EQ(static_cast<ssize_t>(used.size()), *used.rbegin() - *used.begin() + 1) << "no gaps";
        EXPECT_LE(used.size(), 12u);
    }

    Rows rows;
    TableView* table = nullptr;
};

} // namespace

TEST_F(TableViewFixture, StartsAtTheFirstRowWithAScreenfulOfCells) {
    EXPECT_EQ(table->getContentSize(), Size(kViewSize.width, kRows * kRowHeight));
    EXPECT_EQ(table->getContentOffset().y, table->minContainerOffset().y) << "top-down tables open at their top";
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(500), nullptr);
    expectVisibleRows();
}

TEST_F(TableViewFixture, ScrollingTenThousandRowsRecyclesAScreenfulOfCells) {
    const float top = table->minContainerOffset().y;
    // 137 is less than the view's height, so no row is jumped over, and not a multiple of 40, so
    // rows are cut at changing places. The last step stops at -108, hence the separate move to 0
    // below.
    for (float y = top; y <= 0.0f; y += 137.0f) {
        table->setContentOffset(Vec2(0, y));
    }
    table->setContentOffset(Vec2(0, 0));
    expectVisibleRows();
    ASSERT_NE(table->cellAtIndex(kRows - 1), nullptr);
    EXPECT_LE(rows.created, 14) << "cells are reused, not made per row";
    EXPECT_GE(rows.asked, static_cast<int>(kRows));
    EXPECT_GT(rows.recycled, static_cast<int>(kRows) - 20);
    for (float y = 0.0f; y >= top; y -= 4001.0f) {
        table->setContentOffset(Vec2(0, y));
        expectVisibleRows();
    }
}

TEST_F(TableViewFixture, UpdateCellAtIndexAsksAgainAndReloadFollowsTheCount) {
    const int before = rows.asked;
    table->updateCellAtIndex(2);
    EXPECT_EQ(rows.asked, before + 1);
    table->updateCellAtIndex(kRows + 5);
    table->updateCellAtIndex(CC_INVALID_INDEX);
    EXPECT_EQ(rows.asked, before + 1);

    rows.rows = 3;
    table->reloadData();
    EXPECT_EQ(table->getUsedCells().size(), 3u);
    EXPECT_EQ(table->getContentSize().height, 3 * kRowHeight);
    rows.rows = 0;
    table->reloadData();
    EXPECT_TRUE(table->getUsedCells().empty());
}

TEST_F(TableViewFixture, TapOnARowReportsThatRow) {
    // The view spans y 100..500 on screen; row 0 is the top 40 pixels.
    tap(Vec2(300, 480));
    ASSERT_EQ(rows.touched.size(), 1u);
    EXPECT_EQ(rows.touched[0], 0);
    tap(Vec2(300, 395));
    ASSERT_EQ(rows.touched.size(), 2u);
    EXPECT_EQ(rows.touched[1], 2);
    tap(Vec2(50, 300));  // left of the table
    EXPECT_EQ(rows.touched.size(), 2u);
}

TEST_F(TableViewFixture, ADragScrollsGlidesOnAndNeverClicks) {
    InputInjector* input = InputInjector::getInstance();
    const float start = table->getContentOffset().y;
    input->touchBegan(0, Vec2(300, 200));
    pump.frames(1);
    for (int i = 1; i <= 5; ++i) {
        // Moving the finger up raises the offset, toward later rows; it travels 150 in all, of
        // which more than 100 must show at release.
        input->touchMoved(0, Vec2(300, 200 + i * 30.0f));
        pump.frames(1);
    }
    const float released = table->getContentOffset().y;
    EXPECT_GT(released, start + 100.0f);
    input->touchEnded(0, Vec2(300, 350));
    pump.frames(1);
    pump.advance(2.0);
    const float settled = table->getContentOffset().y;
    EXPECT_GT(settled, released + 100.0f) << "a released drag glides on";
    EXPECT_LE(settled, 0.0f);
    EXPECT_TRUE(rows.touched.empty());
    expectVisibleRows();
}

TEST_F(TableViewFixture, DraggingPastTheTopBouncesBack) {
    InputInjector* input = InputInjector::getInstance();
    input->touchBegan(0, Vec2(300, 400));
    pump.frames(1);
    for (int i = 1; i <= 4; ++i) {
        input->touchMoved(0, Vec2(300, 400 - i * 20.0f));
        pump.frames(1);
    }
    // Pulled 80 down from the first row, the offset goes below its lowest resting value; after
    // release it must come back to that value.
    EXPECT_LT(table->getContentOffset().y, table->minContainerOffset().y);
    input->touchEnded(0, Vec2(300, 320));
    pump.advance(2.0);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
}

namespace {

// Two cells a row, placed by overriding the table's layout operations the
// way a grid does; recycling and insertion stay the table's.
class TwoColumnTable : public TableView {
public:
    static TwoColumnTable* create(TableViewDataSource* source, Size size) {
        auto* table = new TwoColumnTable();
        table->initWithViewSize(size, nullptr);
        table->autorelease();
        // The source must be set before the size is worked out: _updateContentSize() calls
        // count(), which goes through _dataSource.
        table->setDataSource(source);
        table->_updateCellPositions();
        table->_updateContentSize();
        return table;
    }
    int placements = 0;

protected:
    ssize_t count() { return _dataSource->numberOfCellsInTableView(this); }
    long _indexFromOffset(Vec2 offset) override {
        // Turns y into the distance from the top. A point at 450,395 in content 400 high gives 5,
        // so row 0, and x is in the right half, so index 1. With seven cells the empty place at
        // the end would be index 7 and becomes CC_INVALID_INDEX.
        offset.y = _container->getContentSize().height - offset.y;
        long index = static_cast<long>(offset.y / kRowHeight) * 2 + (offset.x >= kViewSize.width / 2 ? 1 : 0);
        return index < 0 ? 0 : (index >= count() ? CC_INVALID_INDEX : index);
    }
    // Cell 6 is in column 0 of the fourth row, so x is 0 and y is 400 - 4 * 40 = 240.
    Vec2 _offsetFromIndex(ssize_t index) override {
        return Vec2((index % 2) * kViewSize.width / 2,
                    _container->getContentSize().height - (index / 2 + 1) * kRowHeight);
    }
    void _setIndexForCell(ssize_t index, TableViewCell* cell) override {
        ++placements;
        TableView::_setIndexForCell(index, cell);
    }
    // Nothing to store, since positions follow from the index and the content height.
    void _updateCellPositions() override {}
    void _updateContentSize() override {
        // Rows are rounded up: 7 cells need 4 rows, 160 high, and the view's 400 wins. The offset
        // is sent to the top only when the direction has changed, so other updates don't reset the
        // scroll position here.
        setContentSize(Size(kViewSize.width, std::max(kViewSize.height, ((count() + 1) / 2) * kRowHeight)));
        if (_oldDirection != _direction) {
            setContentOffset(Vec2(0, minContainerOffset().y));
            _oldDirection = _direction;
        }
    }
};

} // namespace

TEST_F(WidgetTest, TableLayoutOperationsCanBeReplacedByAGrid) {
    Rows rows;
    rows.rows = 7;
    TwoColumnTable* grid = TwoColumnTable::create(&rows, kViewSize);
    grid->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    grid->setDelegate(&rows);
    page->addChild(grid);
    grid->reloadData();
    EXPECT_EQ(grid->getContentSize(), Size(kViewSize.width, kViewSize.height));
    EXPECT_EQ(grid->getUsedCells().size(), 7u);
    // One placement per cell over the whole set-up; more would mean that cells were laid out
    // twice.
    EXPECT_EQ(grid->placements, 7);
    TableViewCell* last = grid->cellAtIndex(6);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition(), Vec2(0, kViewSize.height - 4 * kRowHeight));
    EXPECT_EQ(grid->cellAtIndex(5)->getPosition(), Vec2(kViewSize.width / 2, kViewSize.height - 3 * kRowHeight));
    tap(Vec2(450, 400 - 5));   // top row, right column: cell 1
    ASSERT_EQ(rows.touched.size(), 1u);
    EXPECT_EQ(rows.touched[0], 1);
}
