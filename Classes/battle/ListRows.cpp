/*
 * Fits the row widgets of a list to a number of entries, reusing what is there, and builds the
 * three-tile rows for such a list.
 */
#include "battle/ListRows.h"

#include "ui/UIListView.h"
#include "ui/UILayout.h"

bool dealToRows(cocos2d::ui::ListView* list, size_t count, size_t perRow,
                const std::function<cocos2d::ui::Widget*()>& make,
                const std::function<void(cocos2d::ui::Widget* row, size_t first)>& fill) {
    cocos2d::Vector<cocos2d::ui::Widget*>& rows = list->getItems();
    size_t next = 0;
    ssize_t kept = 0;
    // Seven entries at three per row over two old rows: these are refilled from 0 and 3, then a
    // new one from 6. perRow must be above 0, or the loop that adds rows would not end.
    while (kept < rows.size() && next < count) {
        fill(rows.at(kept), next);
        next += perRow;
        ++kept;
    }
    bool changed = false;
    while (rows.size() > kept) {
        list->removeLastItem();
        changed = true;
    }
    while (next < count) {
        cocos2d::ui::Widget* row = make();
        // Entries left over are not shown when a row cannot be made.
        if (!row) break;
        fill(row, next);
        list->pushBackCustomItem(row);
        changed = true;
        next += perRow;
    }
    if (changed) list->requestDoLayout();
    return changed;
}

bool addGridTiles(cocos2d::ui::Layout* row, const std::function<cocos2d::ui::Widget*()>& make) {
    row->ignoreContentAdaptWithSize(false);
    row->setContentSize(cocos2d::Size(1320, 295));
    // A step of 454 is a 412 wide tile plus the gap.
    const float xs[] = {0, 454, 908};
    for (int i = 0; i < 3; ++i) {
        cocos2d::ui::Widget* tile = make();
        if (!tile) return false;
        tile->setTag(i + 1);
        tile->setAnchorPoint(cocos2d::Vec2::ZERO);
        tile->setPosition(cocos2d::Vec2(xs[i], 0));
        row->addChild(tile);
    }
    return true;
}
