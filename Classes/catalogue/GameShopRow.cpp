/*
 * Spreads a group of goods over the cells of one row and gives each filled cell its listeners,
 * leaving the drawing and the click to the derived row.
 */
#include "catalogue/GameShopRow.h"

#include "catalogue/GameShopCell.h"

using cocos2d::ui::Widget;

GameShopCell* GameShopRow::cellAt(int column) const {
    if (column < 0 || static_cast<size_t>(column) >= cells.size()) return nullptr;
    return cells[static_cast<size_t>(column)];
}

void GameShopRow::fill(const std::vector<ptc::goods_entity>& goods, const ptc::goods_type_entity& tab,
                       Widget* leftFocusWidget) {
    // With 1 good and 2 cells, cell 1 is hidden here and cell 0 is filled below; goods beyond the
    // last cell are ignored.
    for (size_t i = goods.size(); i < cells.size(); ++i) cells[i]->setVisible(false);
    for (size_t i = 0; i < goods.size() && i < cells.size(); ++i) {
        GameShopCell* cell = cells[i];
        const int column = static_cast<int>(i);
        fillCell(column, goods[i], tab);
        if (i == 0) cell->setLeftFocusWidget(leftFocusWidget);
        // Both listeners replace those of an earlier fill, so a refilled row still reacts once per
        // click.
        cell->addTouchEventListener(
            [this](cocos2d::Ref* sender, Widget::TouchEventType type) {
                onCellTouched(static_cast<Widget*>(sender), type);
            });
        cell->addClickEventListener([this, column](cocos2d::Ref*) { onCellClicked(column); });
        cell->setVisible(true);
    }
}
