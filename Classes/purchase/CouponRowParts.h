// The pieces the coupon and point-card rows and lists are built from: the
// stretched row backings and focus frame, the picture area, the left-aligned
// texts, and a list's empty state, table and scroll bar.
#pragma once

#include <string>

#include "math/CCGeometry.h"

class AnyImageView;
namespace cocos2d {
class Node;
namespace extension {
class TableView;
class TableViewDataSource;
}  // namespace extension
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace cocos2d

namespace coupon_rows {

// A scale-9 sprite frame of a fixed size, centred on `centre`.
cocos2d::ui::ImageView* framed(const std::string& frame, const cocos2d::Size& size, const cocos2d::Rect& insets,
                               const cocos2d::Vec2& centre);
// A picture area of a fixed size at the row's origin, neither touched nor focused.
AnyImageView* picture(const cocos2d::Size& size);
// A left-aligned, vertically centred text of a font size.
cocos2d::ui::Text* text(int size, const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
// A row's look while pressed (or focused): the focus frame and the pressed
// backing instead of the normal one. Nothing before the row has built them.
void showPressed(bool pressed, cocos2d::Node* focusFrame, cocos2d::Node* pressedBackground,
                 cocos2d::Node* normalBackground);

struct ListParts {
    cocos2d::ui::ImageView* emptyImage = nullptr;
    cocos2d::ui::Text* emptyText = nullptr;
    cocos2d::extension::TableView* table = nullptr;

    // The empty state when the list holds nothing; the table shows the rows.
    void show(bool empty) const;
};
// Adds to `list` (of `listSize`) the hidden empty picture and text, a
// top-down table of `tableSize` at (tableX, 0) without bounce, and its
// vertical scroll bar (5 x 762) centred at (barX, 416).
ListParts addList(cocos2d::Node* list, cocos2d::extension::TableViewDataSource* source, const cocos2d::Size& listSize,
                  const cocos2d::Size& tableSize, float tableX, float barX);

}  // namespace coupon_rows
