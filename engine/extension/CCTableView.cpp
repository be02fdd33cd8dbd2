/*
 * Shows a long list of cells while keeping nodes only for those in view. The table is its own
 * scroll delegate: each offset change reaches scrollViewDidScroll(), which works out the visible
 * index range, moves cells outside it to _cellsFreed and asks the data source for those missing.
 * _vCellsPositions holds the running start of each cell and serves both placing cells and finding
 * them from a point. _cellsUsed and _indices describe the same cells and must change together.
 * After the data source's count changes, the positions have to be rebuilt before the next scroll
 * or touch.
 */
#include "extension/CCTableView.h"

#include "base/CCTouch.h"

#include <algorithm>

namespace cocos2d {
namespace extension {

TableView* TableView::create(TableViewDataSource* dataSource, Size size) {
    return create(dataSource, size, nullptr);
}

TableView* TableView::create(TableViewDataSource* dataSource, Size size, Node* container) {
    auto* table = new (std::nothrow) TableView();
    if (!table) {
        return nullptr;
    }
    table->initWithViewSize(size, container);
    table->autorelease();
    table->setDataSource(dataSource);
    // Positions come first, because the content size is read from their last entry.
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

TableView::TableView() = default;

TableView::~TableView() {
    delete _indices;
}

bool TableView::initWithViewSize(Size size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) {
        return false;
    }
    // Allows a second initialisation without leaking the first set.
    delete _indices;
    _indices = new std::set<ssize_t>();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    // The base initialiser resets the direction and the delegate, so both are set after it.
    setDirection(Direction::VERTICAL);
    ScrollView::setDelegate(this);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering != order) {
        _vordering = order;
        // With no cells in use there is nothing to lay out again; the new order applies when cells
        // are next placed.
        if (!_cellsUsed.empty()) {
            reloadData();
        }
    }
}

void TableView::reloadData() {
    // Makes _updateContentSize() see a changed direction, so the offset goes back to the start.
    _oldDirection = Direction::NONE;
    for (TableViewCell* cell : _cellsUsed) {
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellWillRecycle(this, cell);
        }
        // The free list takes its reference before the cell leaves its parent and _cellsUsed,
        // which keeps the cell alive for reuse.
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) {
            _container->removeChild(cell, true);
        }
    }
    _indices->clear();
    _cellsUsed.clear();
    _touchedCell = nullptr;
    _updateCellPositions();
    _updateContentSize();
    if (_dataSource && _dataSource->numberOfCellsInTableView(this) > 0) {
        scrollViewDidScroll(this);
    }
}

// Finds only cells now in use; an index scrolled out of view gives null even though the data
// source has it. The set is asked first, which spares the walk through the list.
TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    if (_indices->find(idx) != _indices->end()) {
        for (TableViewCell* cell : _cellsUsed) {
            if (cell->getIdx() == idx) {
                return cell;
            }
        }
    }
    return nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx == CC_INVALID_INDEX || !_dataSource) {
        return;
    }
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx >= count || idx < 0) {
        return;
    }
    if (TableViewCell* cell = cellAtIndex(idx)) {
        // Freed before the data source is asked, so dequeueCell() can hand this same cell back for
        // the new contents.
        _moveCellOutOfSight(cell);
    }
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

// Call it after the data source has gained the cell: the count is expected to include it, and an
// index at or past the count is ignored.
void TableView::insertCellAtIndex(ssize_t idx) {
    if (idx == CC_INVALID_INDEX || !_dataSource) {
        return;
    }
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0 || idx >= count || idx < 0) {
        return;
    }
    if (cellAtIndex(idx)) {
        // Move every used cell at or after idx one place on.
        std::vector<TableViewCell*> later;
        for (TableViewCell* cell : _cellsUsed) {
            if (cell->getIdx() >= idx) {
                later.push_back(cell);
            }
        }
        // Highest index first, so no cell takes an index that another still holds. With 2, 3 and 4
        // in use, 4 becomes 5, then 3 becomes 4, then 2 becomes 3; the other way round, erasing 3
        // would drop the cell just moved there.
        std::sort(later.begin(), later.end(),
                  [](TableViewCell* a, TableViewCell* b) { return a->getIdx() > b->getIdx(); });
        for (TableViewCell* cell : later) {
            _indices->erase(cell->getIdx());
            _setIndexForCell(cell->getIdx() + 1, cell);
            _indices->insert(cell->getIdx());
        }
    }
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (cell) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    }
    _updateCellPositions();
    _updateContentSize();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    if (idx == CC_INVALID_INDEX || !_dataSource) {
        return;
    }
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    // Call it after the data source has dropped the cell. The count is then one short, so the
    // former last index, equal to the count, is still accepted.
    if (count == 0 || idx >= count + 1 || idx < 0) {
        return;
    }
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) {
        return;
    }
    _moveCellOutOfSight(cell);
    std::vector<TableViewCell*> later;
    for (TableViewCell* used : _cellsUsed) {
        if (used->getIdx() > idx) {
            later.push_back(used);
        }
    }
    // Lowest index first here, as cells move down into the place just left free.
    std::sort(later.begin(), later.end(), [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    for (TableViewCell* used : later) {
        _indices->erase(used->getIdx());
        _setIndexForCell(used->getIdx() - 1, used);
        _indices->insert(used->getIdx());
    }
    _updateCellPositions();
    _updateContentSize();
}

// Gives the cell that has been free the longest, or null when the data source has to make a new
// one.
TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) {
        return nullptr;
    }
    TableViewCell* cell = _cellsFreed.at(0);
    // Taking the cell off the list could drop its last reference. The retain and the later
    // autorelease keep it alive for the caller, who does not own it.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != _container) {
        _container->addChild(cell);
    }
    _cellsUsed.pushBack(cell);
    _indices->insert(cell->getIdx());
    // The cell was added at the end whatever its index, so the list may be out of order now.
    _isUsedCellsDirty = true;
}

void TableView::_updateContentSize() {
    Size size = Size::ZERO;
    const ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count > 0 && static_cast<ssize_t>(_vCellsPositions.size()) > count) {
        // The entry after the last cell is the total length: three cells of 50 give 0, 50, 100 and
        // 150, so the content is 150 long.
        const float maxPosition = _vCellsPositions[count];
        if (_direction == Direction::HORIZONTAL) {
            size = Size(maxPosition, _viewSize.height);
        } else {
            size = Size(_viewSize.width, maxPosition);
        }
    }
    setContentSize(size);
    // The offset is reset only when the direction differs from the last one laid out, so inserting
    // or removing a cell keeps the scroll position. A vertical table starts with the top of its
    // content at the top of the view.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL) {
            setContentOffset(Vec2::ZERO);
        } else {
            setContentOffset(Vec2(0, minContainerOffset().y));
        }
        _oldDirection = _direction;
    }
}

Vec2 TableView::_offsetFromIndex(ssize_t index) {
    Vec2 offset = __offsetFromIndex(index);
    const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        // Positions count from the top in this order, while y grows upwards from the bottom. In
        // content 150 high, the first cell of 50 gets y 100, its lower edge.
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

Vec2 TableView::__offsetFromIndex(ssize_t index) {
    // The index equal to the count is valid too and gives the end of the last cell.
    if (index < 0 || index >= static_cast<ssize_t>(_vCellsPositions.size())) {
        return Vec2::ZERO;
    }
    if (_direction == Direction::HORIZONTAL) {
        return Vec2(_vCellsPositions[index], 0.0f);
    }
    return Vec2(0.0f, _vCellsPositions[index]);
}

long TableView::_indexFromOffset(Vec2 offset) {
    const long maxIdx = static_cast<long>(_dataSource->numberOfCellsInTableView(this)) - 1;
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        // A point has no height to take off, unlike a cell: in content 150 high, y 120 lies 30
        // from the top.
        offset.y = _container->getContentSize().height - offset.y;
    }
    long index = __indexFromOffset(offset);
    if (index != -1) {
        index = std::max(0L, index);
        // Also covers an empty table, for which the search answers 0 while maxIdx is -1.
        if (index > maxIdx) {
            index = CC_INVALID_INDEX;
        }
    }
    return index;
}

// Binary search over the cell starts. It reads one entry past the index, so the positions must
// cover the data source's current count.
long TableView::__indexFromOffset(Vec2 offset) {
    long low = 0;
    long high = static_cast<long>(_dataSource->numberOfCellsInTableView(this)) - 1;
    const float search = _direction == Direction::HORIZONTAL ? offset.x : offset.y;
    while (high >= low) {
        long index = low + (high - low) / 2;
        float cellStart = _vCellsPositions[index];
        float cellEnd = _vCellsPositions[index + 1];
        // Both ends count, so a point on a border belongs to whichever neighbour is tried first.
        // With three cells of 50, the middle one is tried first and 50 gives index 1.
        if (search >= cellStart && search <= cellEnd) {
            return index;
        }
        if (search < cellStart) {
            high = index - 1;
        } else {
            low = index + 1;
        }
    }
    // A point before the first cell counts as the first cell; a point after the last one gives -1.
    if (low <= 0) {
        return 0;
    }
    return -1;
}

// Takes a cell out of use and puts it up for reuse. The delegate hears of it first, while the cell
// still has its index and its place.
void TableView::_moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) {
        _tableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // A recycled cell may soon show another row, so it must not be reported as touched.
    if (_touchedCell == cell) {
        _touchedCell = nullptr;
    }
    // Holds the cell through the changes of list and parent below, until the matching release.
    cell->retain();
    _cellsFreed.pushBack(cell);
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    // Erased by the cell's index, so this comes before reset(), which may change it.
    _indices->erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) {
        _container->removeChild(cell, true);
    }
    cell->release();
}

void TableView::_setIndexForCell(ssize_t index, TableViewCell* cell) {
    // _offsetFromIndex() gives the lower left corner, so the anchor has to be there as well.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

// Adds up the cell sizes into one entry more than there are cells: heights of 30, 50 and 20 give
// 0, 30, 80 and 100. With no cells, a single zero remains.
void TableView::_updateCellPositions() {
    const ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    _vCellsPositions.assign(static_cast<size_t>(std::max<ssize_t>(count, 0)) + 1, 0.0f);
    if (count > 0) {
        float current = 0.0f;
        for (ssize_t i = 0; i < count; ++i) {
            _vCellsPositions[i] = current;
            const Size cellSize = _dataSource->tableCellSizeForIndex(this, i);
            current += _direction == Direction::HORIZONTAL ? cellSize.width : cellSize.height;
        }
        _vCellsPositions[count] = current;
    }
}

// Restores index order, on which the trimming from both ends in scrollViewDidScroll() depends.
void TableView::sortUsedCellsIfDirty() {
    if (!_isUsedCellsDirty) {
        return;
    }
    _isUsedCellsDirty = false;
    std::vector<TableViewCell*> sorted(_cellsUsed.begin(), _cellsUsed.end());
    std::sort(sorted.begin(), sorted.end(),
              [](TableViewCell* a, TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    // The new list takes its own references before the old one is replaced, so no cell is released
    // in between.
    Vector<TableViewCell*> ordered;
    for (TableViewCell* cell : sorted) {
        ordered.pushBack(cell);
    }
    _cellsUsed = std::move(ordered);
}

void TableView::scrollViewDidScroll(ScrollView* /*view*/) {
    if (!_dataSource) {
        return;
    }
    const ssize_t count = _dataSource->numberOfCellsInTableView(this);
    if (count == 0) {
        return;
    }
    sortUsedCellsIfDirty();
    if (_tableViewDelegate) {
        _tableViewDelegate->scrollViewDidScroll(this);
    }
    const ssize_t maxIdx = std::max<ssize_t>(count - 1, 0);
    // The container's offset negated is the view's lower left corner as seen from the content.
    Vec2 offset = getContentOffset() * -1.0f;
    const float scaleX = _container->getScaleX();
    const float scaleY = _container->getScaleY();
    // Top-down, indices grow as y falls, so the range starts at the view's upper edge. With ten
    // cells of 50, a view of 200 and an offset of -300, the upper edge at 500 gives index 0 and
    // the lower edge at 300 gives index 4.
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        offset.y = offset.y + _viewSize.height / scaleY;
    }
    ssize_t startIdx = _indexFromOffset(offset);
    // Past the end of the cells, the range stops at the last one.
    if (startIdx == CC_INVALID_INDEX) {
        startIdx = count - 1;
    }
    if (_vordering == VerticalFillOrder::TOP_DOWN) {
        offset.y -= _viewSize.height / scaleY;
    } else {
        offset.y += _viewSize.height / scaleY;
    }
    offset.x += _viewSize.width / scaleX;
    ssize_t endIdx = _indexFromOffset(offset);
    if (endIdx == CC_INVALID_INDEX) {
        endIdx = count - 1;
    }
    // Cells are freed before missing ones are requested, so one that leaves at one end can be
    // reused at the other in the same pass. Since the list is sorted, the first cell still in
    // range ends the loop.
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.at(0);
        if (cell->getIdx() < startIdx) {
            _moveCellOutOfSight(cell);
        } else {
            break;
        }
    }
    while (!_cellsUsed.empty()) {
        TableViewCell* cell = _cellsUsed.back();
        const ssize_t idx = cell->getIdx();
        if (idx <= maxIdx && idx > endIdx) {
            _moveCellOutOfSight(cell);
        } else {
            break;
        }
    }
    for (ssize_t i = startIdx; i <= endIdx; ++i) {
        if (_indices->find(i) != _indices->end()) {
            continue;
        }
        updateCellAtIndex(i);
    }
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible()) {
        return false;
    }
    // The base goes first, as it records the touch in _touches, which the next test reads.
    bool touchResult = ScrollView::onTouchBegan(touch, event);
    if (_touches.size() == 1 && touchResult) {
        Vec2 point = _container->convertTouchToNodeSpace(touch);
        long index = _indexFromOffset(point);
        _touchedCell = index == CC_INVALID_INDEX ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableViewDelegate) {
            _tableViewDelegate->tableCellHighlight(this, _touchedCell);
        }
    } else if (_touchedCell) {
        // A second finger, or a refused touch, ends the press on the highlighted cell.
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
    return touchResult;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // The base sets the moved flag once the finger passes its threshold. From then on the touch is
    // a drag and can no longer select the cell.
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) {
        return;
    }
    if (_touchedCell) {
        Rect bb = getBoundingBox();
        // The bounding box is in the parent's space and the touch in world space, so the origin is
        // converted before the two are compared.
        bb.origin = getParent() ? getParent()->convertToWorldSpace(bb.origin) : bb.origin;
        TableViewCell* cell = _touchedCell;
        // Cleared before the callbacks, so one that reloads the table finds no touched cell left
        // behind.
        _touchedCell = nullptr;
        if (bb.containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    // A cancelled touch only removes the highlight; the cell is not reported as touched.
    if (_touchedCell) {
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        }
        _touchedCell = nullptr;
    }
}

} // namespace extension
} // namespace cocos2d
