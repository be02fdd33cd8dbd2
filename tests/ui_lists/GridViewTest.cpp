/*
 * Checks which cells a grid keeps, where it places them and how it answers scrolling, the wheel
 * and touches. GridOwner feeds a grid as its data source, listens as its delegate and records what
 * was asked for and reported. The tests wire an owner to a grid on the page, move the content or
 * send input, and compare the used cells with fixed sets or with expectedVisible, which works out
 * the rows in view separately from the grid.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "ListsTestSupport.h"
#include "extension/CCTableViewCell.h"
#include "ui/GridView.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// A list screen's data source and delegate: fixed cell size; counts the
// cells it had to make and the cells reported touched or highlighted.
class GridOwner : public TableViewDataSource, public TableViewDelegate {
public:
    GridOwner(int count, Size size) : count(count), size(size) {}

    Size tableCellSizeForIndex(TableView*, ssize_t) override { return size; }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        // A set keeps each index once, however often the grid asks for it, so its size tells how
        // many different cells were shown.
        requested.insert(idx);
        // Recycled cells come first, and `made` grows only when none is free. That lets a test
        // tell reuse from creation.
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setContentSize(size);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }

    // Tests may change the count after the grid was loaded, to make the two disagree on purpose.
    int count;
    Size size;
    int made = 0;
    std::set<ssize_t> requested;
    std::vector<ssize_t> touched;
    std::vector<ssize_t> highlighted;
};

class GridViewTest : public ListsTest {
protected:
    // The owners' set-up order; the grid's bottom-left corner at (100, 100).
    GridView* makeGrid(GridOwner& owner, int columns, Size view = Size(800, 500)) {
        GridView* grid = GridView::create(&owner, view);
        grid->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        grid->setContentSize(view);
        // Assigning the column count lays nothing out by itself, so reloadData has to come after
        // it.
        grid->columns = columns;
        grid->setDelegate(&owner);
        grid->setPosition(Vec2(100, 100));
        page->addChild(grid);
        grid->reloadData();
        pump.frames(1);
        return grid;
    }

    static std::set<ssize_t> usedIndices(GridView* grid) {
        std::set<ssize_t> indices;
        for (TableViewCell* cell : grid->getUsedCells()) {
            indices.insert(cell->getIdx());
        }
        return indices;
    }

    // Cells of the rows that touch the view: it shows the content's local
    // heights from y to y + view height, with y = -offset.
    static std::set<ssize_t> expectedVisible(GridView* grid, int count) {
        const float height = grid->getContainer()->getContentSize().height;
        const float rowHeight = grid->cellSize.height;
        const float y = -grid->getContentOffset().y;
        // Rounds up, so a part-filled row counts: 7 cells in 3 columns give (7 + 2) / 3 - 1 = 2 as
        // the last row.
        const int lastRow = (count + grid->columns - 1) / grid->columns - 1;
        // With 1000 cells in 4 columns the content is 25000 high. At offset -24363 in a 500-high
        // view, height - y is 637, so the first row is 137 / 100 = 1 and the end row 637 / 100 =
        // 6, which makes cells 4 to 27. The limits keep the rows within the grid when the view
        // reaches past the content.
        const int firstRow = std::max(0, static_cast<int>((height - y - grid->getViewSize().height) / rowHeight));
        const int endRow = std::min(lastRow, static_cast<int>((height - y) / rowHeight));
        std::set<ssize_t> indices;
        // The last row may be part filled, so the index also stops at the count.
        for (int i = firstRow * grid->columns; i < std::min(count, (endRow + 1) * grid->columns); ++i) {
            indices.insert(i);
        }
        return indices;
    }
};

TEST_F(GridViewTest, ThousandItemsKeepOnlyTheVisibleCellsWhileScrolling) {
    GridOwner owner(1000, Size(200, 100));
    GridView* grid = makeGrid(owner, 4);
    ASSERT_FLOAT_EQ(grid->getContainer()->getContentSize().height, 250 * 100);

    // At the top: rows 0..5 of a 500-high view of 100-high rows.
    std::set<ssize_t> used = usedIndices(grid);
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(*used.begin(), 0);
    // Six rows of four cells: the sixth is counted because its edge just meets the view's at this
    // offset.
    EXPECT_LE(used.size(), 24u);

    const float minY = grid->minContainerOffset().y;
    // A step of 137 is no multiple of the row height, so the view often cuts through rows. It is
    // also shorter than the view, so no row is jumped over and all 1000 indices get requested.
    for (float y = minY; y <= 0; y += 137) {
        grid->setContentOffset(Vec2(0, y));
        pump.frames(1);
        used = usedIndices(grid);
        ASSERT_LE(used.size(), 24u) << "offset " << y;
        const std::set<ssize_t> expected = expectedVisible(grid, 1000);
        EXPECT_EQ(used, expected) << "offset " << y;
    }
    // The loop starts at -24500 and its last offset is -114, so the very end has to be set
    // separately.
    grid->setContentOffset(Vec2::ZERO);
    pump.frames(1);
    used = usedIndices(grid);
    EXPECT_TRUE(used.count(999));
    EXPECT_FALSE(used.count(0));
    // Cells are recycled, not made anew for every row.
    EXPECT_LE(owner.made, 28);
    EXPECT_EQ(static_cast<int>(owner.requested.size()), 1000);
}

TEST_F(GridViewTest, SevenCellsInThreeColumnsLayOutRowsOfThreeThreeAndOne) {
    GridOwner owner(7, Size(100, 80));
    GridView* grid = makeGrid(owner, 3, Size(500, 200));
    EXPECT_EQ(grid->getContainer()->getContentSize(), Size(300, 240));
    ASSERT_EQ(grid->cellPositions.size(), 7u);
    // Stored positions count from the start corner, not from the content's bottom: cell 6 is in
    // row 6 / 3 = 2, so its y is 2 * 80 = 160.
    const Vec2 expected[7] = {{0, 0}, {100, 0}, {200, 0}, {0, 80}, {100, 80}, {200, 80}, {0, 160}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grid->cellPositions[i], expected[i]) << i;
    }
    // Fewer cells than columns: only row 0, and the view's height is kept.
    GridOwner few(2, Size(100, 80));
    GridView* small = makeGrid(few, 3, Size(500, 400));
    // The width still covers three columns of 100, though only two cells exist.
    EXPECT_EQ(small->getContainer()->getContentSize(), Size(300, 400));
    EXPECT_EQ(usedIndices(small), (std::set<ssize_t>{0, 1}));
    EXPECT_EQ(few.requested, (std::set<ssize_t>{0, 1}));
}

TEST_F(GridViewTest, GridsWithoutLinesRequestNothingAndNeverDivideByZero) {
    struct Case {
        const char* name;
        int count;
        Size cell;
        int columns;
    };
    // Each case takes away something a row or column number is worked out from: the cells, the
    // columns or one side of the cell.
    const Case cases[] = {
        {"no cells", 0, Size(100, 80), 3},
        {"no columns", 10, Size(100, 80), 0},
        {"zero cell height", 10, Size(100, 0), 3},
        {"zero cell width", 10, Size(0, 80), 3},
    };
    for (const Case& c : cases) {
        GridOwner owner(c.count, c.cell);
        GridView* grid = makeGrid(owner, c.columns);
        // Scrolling, wheel and touch are all tried, at points inside the grid, because each could
        // make it look for a cell.
        grid->setContentOffset(Vec2(0, -50));
        wheel(300, 300, 1);
        touchDown(150, 150);
        touchUp(150, 150);
        EXPECT_TRUE(owner.requested.empty()) << c.name;
        EXPECT_TRUE(grid->getUsedCells().empty()) << c.name;
        EXPECT_TRUE(owner.touched.empty()) << c.name;
        if (c.count == 0) {
            EXPECT_EQ(grid->getContainer()->getContentSize(), Size::ZERO) << c.name;
        }
        // The owner goes out of scope with this turn of the loop, so its grid must leave the page
        // before the next case pumps frames.
        grid->removeFromParent();
    }
}

TEST_F(GridViewTest, TouchOnCellReportsItAndEmptySlotYieldsNothing) {
    GridOwner owner(7, Size(100, 80));
    makeGrid(owner, 3, Size(300, 240));
    // Grid at (100, 100), 240 high, top-down: row 0 spans y 260..340.
    touchDown(250, 300);
    touchUp(250, 300);
    EXPECT_EQ(owner.highlighted, std::vector<ssize_t>{1});
    EXPECT_EQ(owner.touched, std::vector<ssize_t>{1});
    // Row 2 holds only cell 6; the slot beside it is empty.
    touchDown(250, 140);
    touchUp(250, 140);
    EXPECT_EQ(owner.touched, std::vector<ssize_t>{1});
    EXPECT_EQ(owner.highlighted, std::vector<ssize_t>{1});
}

TEST_F(GridViewTest, WheelScrollsInsideTheGridAndStopsAtBothEnds) {
    GridOwner owner(100, Size(200, 100));
    GridView* grid = makeGrid(owner, 4);
    // 100 cells in 4 columns make 25 rows, 2500 high; in a 500-high view the top offset is 500 -
    // 2500 = -2000.
    const float minY = grid->minContainerOffset().y;
    ASSERT_FLOAT_EQ(grid->getContentOffset().y, minY);

    // Up at the top: stays on the first rows.
    wheel(500, 300, -1);
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, minY);
    // Outside the grid: ignored.
    wheel(1500, 900, 1);
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, minY);
    // Towards the end: one step of 200.
    wheel(500, 300, 1);
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, minY + 200);
    EXPECT_FALSE(usedIndices(grid).count(0));
    // Twenty steps of 200 are far more than the 1800 left, so the offset has to stop at 0.
    for (int i = 0; i < 20; ++i) {
        wheel(500, 300, 1);
    }
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, 0);
    EXPECT_TRUE(usedIndices(grid).count(99));
    // A long step back from near the top never passes the first rows.
    grid->setContentOffset(Vec2(0, minY + 300));
    wheel(500, 300, -3);
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, minY);
}

TEST_F(GridViewTest, IndexPastTheStoredPositionsIsPlacedAtTheStartCorner) {
    GridOwner owner(3, Size(100, 80));
    GridView* grid = makeGrid(owner, 3, Size(300, 200));
    // The count grew without a reload: the new index has no stored position.
    owner.count = 5;
    // Index 4 would belong in row 1, column 1, but only three positions are stored. It must fall
    // back to the first cell's place, at y 200 - 80 = 120, as the content is as high as the view.
    grid->updateCellAtIndex(4);
    TableViewCell* placed = grid->cellAtIndex(4);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), Vec2(0, grid->getContainer()->getContentSize().height - 80));
}

TEST_F(GridViewTest, HorizontalGridFillsColumnsAndShowsOnlyTheColumnsInView) {
    GridOwner owner(20, Size(100, 80));
    GridView* grid = GridView::create(&owner, Size(250, 160));
    grid->setDirection(ScrollView::Direction::HORIZONTAL);
    // Here the row count is fixed and the columns follow from it: 20 cells in 2 rows make 10
    // columns, 1000 wide.
    grid->rows = 2;
    grid->setDelegate(&owner);
    grid->setPosition(Vec2(100, 100));
    page->addChild(grid);
    grid->reloadData();
    pump.frames(1);
    EXPECT_EQ(grid->getContainer()->getContentSize(), Size(1000, 160));
    // Cells fill a column before the next begins: 3 / 2 = column 1 and 3 % 2 = row 1, so (100,
    // 80).
    EXPECT_EQ(grid->cellPositions[3], Vec2(100, 80));
    // Columns 0..2 touch the 250-wide view.
    EXPECT_EQ(usedIndices(grid), (std::set<ssize_t>{0, 1, 2, 3, 4, 5}));
    wheel(200, 150, 1);
    // A horizontal grid starts at offset 0 and moves towards negative x, so the same wheel
    // direction lowers the offset here. The view now covers x 200 to 450, which is columns 2 to 4.
    EXPECT_FLOAT_EQ(grid->getContentOffset().x, -200);
    EXPECT_EQ(usedIndices(grid), (std::set<ssize_t>{4, 5, 6, 7, 8, 9}));
    for (int i = 0; i < 10; ++i) {
        wheel(200, 150, 1);
    }
    // The furthest offset is 250 - 1000 = -750.
    EXPECT_FLOAT_EQ(grid->getContentOffset().x, grid->minContainerOffset().x);
    EXPECT_TRUE(usedIndices(grid).count(19));
}

} // namespace
