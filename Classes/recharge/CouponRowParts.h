// The pieces the coupon and point-card rows and lists are built from: the
// stretched row backings and focus frame, the picture area, the left-aligned
// texts, and a list's empty state, table and scroll bar.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "extension/CCTableView.h"
#include "extension/CCTableViewCell.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace coupon_rows {

// A scale-9 sprite frame of a fixed size, centred on `centre`.
cocos2d::ui::ImageView* framed(const std::string& frame, const cocos2d::Size& size, const cocos2d::Rect& insets,
                               const cocos2d::Vec2& centre);
// A picture area of a fixed size at the row's origin, neither touched nor focused.
AnyImageView* picture(const cocos2d::Size& size);
// A left-aligned, vertically centred text of a font size.
cocos2d::ui::Text* text(int size, const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
// A description: 26 points, light grey, wrapped in 843 x 60, left middle at `position`.
cocos2d::ui::Text* description(const cocos2d::Vec2& position);

// What every row wears beneath its own parts: the normal and pressed
// backings, the picture with the grey twin a used coupon or card shows, and
// the focus frame above everything.
struct RowLook {
    cocos2d::ui::ImageView* normalBackground = nullptr;
    cocos2d::ui::ImageView* pressedBackground = nullptr;
    AnyImageView* picture = nullptr;
    AnyImageView* greyPicture = nullptr;
    cocos2d::ui::ImageView* focusFrame = nullptr;

    // While pressed (or focused): the focus frame and the pressed backing
    // instead of the normal one. Nothing before the row has built them.
    void showPressed(bool pressed) const;
    // Loads the picture; a used one shows it grey. A reused row drops the
    // grey of the one it showed before.
    void showPicture(const std::string& url, bool used) const;
};
// Sizes `row` and adds its look: the backings fill it, the picture of
// `pictureSize` stands at its origin and the focus frame of `frameSize` is
// centred on it.
RowLook addRowLook(cocos2d::ui::Widget* row, const cocos2d::Size& rowSize, const cocos2d::Size& pictureSize,
                   const cocos2d::Size& frameSize);

// The tag of the row in its table cell.
constexpr int kRowTag = 1;

// The row a table cell holds, or null.
template <class Row>
Row* rowOf(cocos2d::extension::TableViewCell* cell) {
    return cell ? dynamic_cast<Row*>(cell->getChildByTag(kRowTag)) : nullptr;
}

// A cell of `table` with its row: a free one reused, else a new cell with a
// new row anchored at its left middle.
template <class Row>
std::pair<cocos2d::extension::TableViewCell*, Row*> cellWithRow(cocos2d::extension::TableView* table) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    Row* row = rowOf<Row>(cell);
    if (!cell) cell = cocos2d::extension::TableViewCell::create();
    if (!row) {
        row = Row::create();
        row->setTag(kRowTag);
        row->setAnchorPoint(cocos2d::Vec2(0, 0.5f));
        cell->addChild(row);
    }
    return {cell, row};
}

// Whether `index` is the last row of a list longer than the rows that fit
// without a margin below the last one.
inline bool lastOfLongList(size_t count, size_t rowsWithoutEndMargin, ssize_t index) {
    return count > rowsWithoutEndMargin && static_cast<size_t>(index) + 1 == count;
}

struct ListParts {
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    cocos2d::extension::TableView* table = nullptr;

    // The empty state when the list holds nothing; the table shows the rows.
    void show(bool empty) const;
    // The row of an item on screen, or null.
    template <class Row>
    Row* rowAt(size_t index) const {
        return table ? rowOf<Row>(table->cellAtIndex(static_cast<ssize_t>(index))) : nullptr;
    }
};
// Adds to `list` (of `listSize`) the hidden empty picture and text, a
// top-down table of `tableSize` at (tableX, 0) without bounce, and its
// vertical scroll bar (5 x 762) centred at (barX, 416).
ListParts addList(cocos2d::Node* list, cocos2d::extension::TableViewDataSource* source, const cocos2d::Size& listSize,
                  const cocos2d::Size& tableSize, float tableX, float barX);

}  // namespace coupon_rows
