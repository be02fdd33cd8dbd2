#pragma once

#include <utility>

#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"

// The cells of a table whose every cell holds one tagged widget (a tab of a
// column, a row): how a recycled cell finds its widget again, and how a
// cell on screen is asked for it.
namespace table_cells {

// A cell for `table` and its widget of `tag`: a recycled cell with the
// widget it holds, else a new cell. A cell without the widget gets one from
// `make()`, tagged and added.
template <class Widget, class Make>
std::pair<cocos2d::extension::TableViewCell*, Widget*> cellWith(cocos2d::extension::TableView* table, int tag,
                                                                Make make) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    Widget* widget = cell ? dynamic_cast<Widget*>(cell->getChildByTag(tag)) : nullptr;
    if (!cell) cell = cocos2d::extension::TableViewCell::create();
    if (!widget) {
        widget = make();
        widget->setTag(tag);
        cell->addChild(widget);
    }
    return {cell, widget};
}

// The widget of `tag` in the cell at `index`, or null while that cell is
// off screen.
template <class Widget>
Widget* widgetAt(cocos2d::extension::TableView* table, ssize_t index, int tag) {
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(index);
    return cell ? dynamic_cast<Widget*>(cell->getChildByTag(tag)) : nullptr;
}

}  // namespace table_cells
