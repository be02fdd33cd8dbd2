/*
 * Lays out a recycling table as a grid and keeps cells just for the lines in view. Layout runs in
 * two steps, cell positions first and content size second, and both reread the cell size and count
 * from the data source. Each scroll then turns the content offset into a first and last line,
 * recycles used cells outside that range and requests the absent ones inside it. `rows` and
 * `columns` start at 0, so the owner sets the one that fits the direction and lays out again, for
 * example with reloadData, before cells appear.
 */
#include "ui/GridView.h"

#include <algorithm>
#include <cmath>

#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListener.h"
#include "core/CreateNode.h"

using namespace cocos2d;
using namespace cocos2d::extension;

GridView* GridView::create(TableViewDataSource* dataSource, Size size) { return create(dataSource, size, nullptr); }

GridView* GridView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    // The view's own init result is not a reason to fail: the grid works
    // without a container of its own.
    return createNodeWith<GridView>([&](GridView* grid) {
        grid->initWithViewSize(size, container);
        // The data source has to be in place before the two layout calls, which ask it for the
        // count and sizes. At this point rows and columns are still 0, so the positions are all
        // zero and the content size stays untouched.
        grid->setDataSource(dataSource);
        grid->_updateCellPositions();
        grid->_updateContentSize();
        grid->installWheelListener();
        return true;
    });
}

// The engine table frees the index set; the positions go with the vector.
GridView::~GridView() = default;

bool GridView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) {
        return false;
    }
    // A repeated init replaces the index set instead of leaking the earlier one.
    delete _indices;
    _indices = new std::set<ssize_t>();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // The qualified call sets the scroll view's delegate, not the table's, so the grid itself
    // receives scrollViewDidScroll and passes it on to the table delegate.
    ScrollView::setDelegate(this);
    return true;
}

Size GridView::sizeOfCell(ssize_t index) {
    return _dataSource ? _dataSource->tableCellSizeForIndex(this, index) : Size::ZERO;
}

// Cell 0 stands for the whole grid wherever one uniform size is needed. Without a data source both
// values become zero, which makes hasLines() false.
void GridView::refreshCellMetrics() {
    cellSize = sizeOfCell(0);
    cellCount = _dataSource ? static_cast<int>(_dataSource->numberOfCellsInTableView(this)) : 0;
}

// Guards the divisions by cell size and by cells per line; check it after refreshCellMetrics() and
// before dividing.
bool GridView::hasLines() const {
    if (cellSize.width <= 0 || cellSize.height <= 0) {
        return false;
    }
    return _direction == Direction::HORIZONTAL ? rows > 0 : columns > 0;
}

void GridView::_updateCellPositions() {
    refreshCellMetrics();
    // The vector gets one entry per cell even when there are no lines, so a valid index still
    // finds a position, then zero.
    cellPositions.assign(static_cast<size_t>(std::max(cellCount, 0)), Vec2::ZERO);
    if (!hasLines()) {
        return;
    }
    float x = 0;
    float y = 0;
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const int perLine = horizontal ? rows : columns;
    // Walks the cells in index order and carries x and y along. With 3 columns and cells of 100 by
    // 50, cell 3 starts a new row at (0, 50) and cell 4 lands at (100, 50).
    for (int i = 0; i < cellCount; ++i) {
        if (i > 0) {
            if (horizontal) {
                if (i % perLine != 0) {
                    y += sizeOfCell(i).height;
                } else {
                    y = 0;
                    x += sizeOfCell(i).width;
                }
            } else if (i % perLine != 0) {
                x += sizeOfCell(i).width;
            } else {
                x = 0;
                // A new row starts below the previous one, so the step is the height of that row's
                // first cell.
                y += sizeOfCell(i - perLine >= 0 ? i - perLine : i).height;
            }
        }
        cellPositions[static_cast<size_t>(i)] = Vec2(x, y);
    }
}

void GridView::_updateContentSize() {
    refreshCellMetrics();
    // Without lines the previous content size stays; with lines but no cells the size becomes
    // zero.
    if (!hasLines()) {
        return;
    }
    Size size = Size::ZERO;
    if (cellCount > 0) {
        if (_direction == Direction::HORIZONTAL) {
            const int lines = (cellCount + rows - 1) / rows;
            size.width = std::max(_viewSize.width, lines * cellSize.width);
            size.height = rows * cellSize.height;
        } else {
            // Rounds up so a partly filled row counts: 7 cells in 3 columns give (7 + 2) / 3 = 3
            // rows.
            const int lines = (cellCount + columns - 1) / columns;
            float height = 0;
            for (int line = 0; line < lines; ++line) {
                height += sizeOfCell(line * columns).height;
            }
            size.width = columns * cellSize.width;
            // The content is at least as tall as the view.
            size.height = std::max(_viewSize.height, height);
        }
    }
    setContentSize(size);
    // The offset is reset just when the direction has changed, so an ordinary reload keeps the
    // scroll position. A vertical grid starts at its minimum offset, which brings the top of the
    // content into view.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL) {
            setContentOffset(Vec2::ZERO);
        } else {
            setContentOffset(Vec2(0, minContainerOffset().y));
        }
        _oldDirection = _direction;
    }
}

// Treats the grid as uniform. With 3 columns and cells of 100 by 50, the point (250, 60) gives
// across 2 and down 1, so index 1 * 3 + 2 = 5.
long GridView::__indexFromOffset(Vec2 offset) {
    refreshCellMetrics();
    if (!hasLines()) {
        return CC_INVALID_INDEX;
    }
    const long across = static_cast<long>(std::floor(offset.x / cellSize.width));
    const long down = static_cast<long>(std::floor(offset.y / cellSize.height));
    if (_direction == Direction::HORIZONTAL) {
        return across * rows + down;
    }
    return down * columns + across;
}

long GridView::_indexFromOffset(Vec2 offset) {
    // Container coordinates grow upwards while top-down rows count from the top, so y is mirrored
    // first.
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        offset.y = _container->getContentSize().height - offset.y;
    }
    long index = __indexFromOffset(offset);
    if (index != -1) {
        index = std::max(0L, index);
        // Empty slots after the last cell are no hit: with 7 cells in 3 columns, slots 7 and 8
        // give CC_INVALID_INDEX.
        if (index > cellCount - 1) {
            index = CC_INVALID_INDEX;
        }
    }
    return index;
}

Vec2 GridView::__offsetFromIndex(ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(cellPositions.size())) {
        return Vec2::ZERO;
    }
    return cellPositions[static_cast<size_t>(index)];
}

Vec2 GridView::_offsetFromIndex(ssize_t index) {
    Vec2 offset = __offsetFromIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        // Mirrors the top edge into the cell's lower edge: in a container 150 high, a 50 high cell
        // at y 0 goes to 150 - 0 - 50 = 100.
        offset.y = _container->getContentSize().height - offset.y - sizeOfCell(index).height;
    }
    return offset;
}

void GridView::_setIndexForCell(ssize_t index, TableViewCell* cell) {
    // The computed offset is the cell's lower left corner, so the anchor must be there too.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void GridView::scrollViewDidScroll(ScrollView* /*view*/) {
    if (!_dataSource) {
        return;
    }
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0) {
        return;
    }
    // The recycling loops look just at the first and last used cell, so the used cells must be in
    // index order by then.
    sortUsedCellsIfDirty();
    if (_tableViewDelegate) {
        _tableViewDelegate->scrollViewDidScroll(this);
    }
    refreshCellMetrics();
    if (!hasLines()) {
        return;
    }
    // The container moves to negative offsets as the view advances; negated, the offset is the
    // view's corner in the content.
    const Vec2 offset = getContentOffset() * -1.0f;
    if (_direction == Direction::HORIZONTAL) {
        showHorizontalLines(count, offset);
    } else {
        showVerticalLines(count, offset);
    }
}

void GridView::showVerticalLines(ssize_t count, const Vec2& offset) {
    const ssize_t lines = (count + columns - 1) / columns;
    const ssize_t lastLine = columns <= count ? lines - 1 : 0;
    const float total = std::trunc(std::max(_viewSize.height, lines * cellSize.height));
    // Counts rows down from the top of the content. With 3 rows of 50 and a view 100 high at
    // offset 0, the lower edge gives 150 / 50 = 3, clamped to 2, and the upper edge gives (150 -
    // 100) / 50 = 1, so rows 1 and 2 are shown.
    auto rowOf = [&](float y) {
        const ssize_t row = static_cast<ssize_t>(std::trunc((total - y) / cellSize.height));
        return std::clamp<ssize_t>(row, 0, lastLine);
    };
    const ssize_t rowA = rowOf(offset.y);
    const ssize_t rowB = rowOf(offset.y + _viewSize.height / _container->getScaleY());
    ssize_t first = rowA;
    ssize_t last = rowB;
    // In top-down order the view's upper edge has the smaller row number, so the two ends swap.
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        first = rowB;
        last = rowA;
    }
    // The loop advances because _moveCellOutOfSight takes the cell out of _cellsUsed.
    while (!_cellsUsed.empty() && _cellsUsed.at(0)->getIdx() / columns < first) {
        _moveCellOutOfSight(_cellsUsed.at(0));
    }
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.back();
        const ssize_t row = cell->getIdx() / columns;
        if (row > lastLine || row <= last) {
            break;
        }
        _moveCellOutOfSight(cell);
    }
    for (ssize_t row = first; row <= last; ++row) {
        for (int column = 0; column < columns; ++column) {
            const ssize_t index = row * columns + column;
            // `_indices` holds the cells already shown; requesting them again would rebuild them
            // at each scroll step.
            if (_indices->find(index) == _indices->end()) {
                updateCellAtIndex(index);
            }
        }
    }
}

void GridView::showHorizontalLines(ssize_t count, const Vec2& offset) {
    const ssize_t lines = (count + rows - 1) / rows;
    const ssize_t lastLine = rows <= count ? lines - 1 : 0;
    // Columns count from the left in the same direction as x, so neither mirroring nor a swap of
    // the ends is needed here.
    auto columnOf = [&](float x) {
        const ssize_t column = static_cast<ssize_t>(std::trunc(x / cellSize.width));
        return std::clamp<ssize_t>(column, 0, lastLine);
    };
    const ssize_t first = columnOf(offset.x);
    const ssize_t last = columnOf(offset.x + _viewSize.width / _container->getScaleX());
    while (!_cellsUsed.empty() && _cellsUsed.at(0)->getIdx() / rows < first) {
        _moveCellOutOfSight(_cellsUsed.at(0));
    }
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.back();
        const ssize_t line = cell->getIdx() / rows;
        if (line > lastLine || line <= last) {
            break;
        }
        _moveCellOutOfSight(cell);
    }
    for (ssize_t line = first; line <= last; ++line) {
        for (int r = 0; r < rows; ++r) {
            const ssize_t index = line * rows + r;
            if (_indices->find(index) == _indices->end()) {
                updateCellAtIndex(index);
            }
        }
    }
}

bool GridView::onTouchBegan(Touch* touch, Event* event) { return TableView::onTouchBegan(touch, event); }
void GridView::onTouchMoved(Touch* touch, Event* event) { TableView::onTouchMoved(touch, event); }
void GridView::onTouchEnded(Touch* touch, Event* event) { TableView::onTouchEnded(touch, event); }
void GridView::onTouchCancelled(Touch* touch, Event* event) { TableView::onTouchCancelled(touch, event); }

void GridView::installWheelListener() {
    // The margin is copied once; a later change of wheelStep does not alter it.
    wheelMargin = wheelStep;
    auto* listener = EventListenerMouse::create();
    listener->onMouseScroll = [this](EventMouse* event) { onMouseScroll(event); };
    // Scene graph priority ties the listener to this node, so the captured `this` is not used
    // after the node is gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GridView::onMouseScroll(EventMouse* event) {
    const float s = event->getScrollY();
    if (s == 0) {
        return;
    }
    const Vec2 anchorInPoints = getAnchorPointInPoints();
    Rect world;
    world.origin = convertToWorldSpace(anchorInPoints) - anchorInPoints;
    world.size = getBoundingBox().size;
    const Vec2 cursor = event->getLocation();
    // The listener hears the wheel wherever the cursor is, so a grid reacts just when the cursor
    // is strictly inside its own rectangle.
    if (!(cursor.x > world.getMinX() && cursor.x < world.getMaxX() && cursor.y > world.getMinY() &&
          cursor.y < world.getMaxY())) {
        return;
    }
    const float delta = wheelStep * s;
    const Vec2 current = getContentOffset();
    if (_direction == Direction::HORIZONTAL) {
        // Through the offset call like the vertical case, so the visible
        // lines follow the move.
        const float minX = std::min(minContainerOffset().x, 0.0f);
        setContentOffset(Vec2(std::clamp(current.x - delta, minX, 0.0f), current.y));
        return;
    }
    const float y = _container->getPositionY();
    const float minY = minContainerOffset().y;
    if (delta < 0) {
        // Never past the first rows.
        const float target = y <= minY + wheelMargin ? minY : std::max(minY, y + delta);
        setContentOffset(Vec2(current.x, target));
    } else {
        // Never past the last rows.
        const float target = current.y >= 0 ? 0.0f : std::min(0.0f, y + delta);
        setContentOffset(Vec2(current.x, target));
    }
}
