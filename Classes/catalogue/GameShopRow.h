#pragma once

#include <vector>

#include "api/records/calls_shop.h"
#include "ui/UILayout.h"

class GameShopCell;

// One row of a shop centre list: its cells side by side, cell i tagged i.
// Filling a row shows one cell per goods and hides the rest; the first cell
// passes the focus left to the tab the list belongs to.
class GameShopRow : public cocos2d::ui::Layout {
public:
    int getColumns() const { return static_cast<int>(cells.size()); }
    // The cell of a column, or null.
    GameShopCell* cellAt(int column) const;
    // Up to getColumns() goods; an empty group hides every cell.
    void fill(const std::vector<ptc::goods_entity>& goods, const ptc::goods_type_entity& tab,
              cocos2d::ui::Widget* leftFocusWidget);

protected:
    GameShopRow() = default;

    // The row's size and its cells, `step` apart from x 0.
    template <class Cell>
    bool initRow(const cocos2d::Size& size, float step, int columns);

    // Shows the goods in the cell of the column.
    virtual void fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& tab) = 0;
    // The click on the cell of the column.
    virtual void onCellClicked(int column) = 0;
    // A filled cell's touch, before its click.
    virtual void onCellTouched(cocos2d::ui::Widget*, cocos2d::ui::Widget::TouchEventType) {}

    std::vector<GameShopCell*> cells;
};

template <class Cell>
bool GameShopRow::initRow(const cocos2d::Size& size, float step, int columns) {
    if (!cocos2d::ui::Layout::init()) return false;
    setContentSize(size);
    for (int i = 0; i < columns; ++i) {
        Cell* cell = Cell::create();
        if (!cell) return false;
        cell->setTag(i);
        cell->setAnchorPoint(cocos2d::Vec2::ZERO);
        cell->setPosition(cocos2d::Vec2(step * static_cast<float>(i), 0));
        addChild(cell);
        cells.push_back(cell);
    }
    return true;
}
