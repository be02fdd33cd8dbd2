#pragma once

#include <cstddef>
#include <functional>

#include "ui/WidgetsForward.h"

// Deals `count` entries, `perRow` to a row, to the rows of a list. Rows are
// reused from the top, so a focused tile stays where it is; `fill` hands the
// row its entries from `first` on (a slot past the end gets none and hides).
// Rows after the last one that got an entry are removed from the end, and
// rows from `make` are added while entries remain. A layout is requested
// when rows were added or removed; that is what the result tells.
bool dealToRows(cocos2d::ui::ListView* list, size_t count, size_t perRow,
                const std::function<cocos2d::ui::Widget*()>& make,
                const std::function<void(cocos2d::ui::Widget* row, size_t first)>& fill);

// Makes `row` a spectate grid row of 1320 x 295 with three tiles from
// `make`, tagged 1, 2 and 3 from the left, 42 apart; false when one fails.
bool addGridTiles(cocos2d::ui::Layout* row, const std::function<cocos2d::ui::Widget*()>& make);
