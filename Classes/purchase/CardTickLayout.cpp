/*
 * Feeds a scrolling table from a vector of coupons. setData replaces the vector and then refreshes
 * the list; the table calls back for the count, the cell heights and the filled rows. Height and
 * row position must agree on which row has the end margin, so both ask lastOfLongList.
 */
#include "purchase/CardTickLayout.h"

#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "recharge/CouponRowParts.h"
#include "extension/CCTableViewCell.h"
#include "purchase/CardTickItem.h"
#include "recharge/CardPointLayout.h"
#include "ui/ScrollBar.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

const Size kSize(1370, 902);
// Four rows take 249 + 3 * 214 = 891 of the 902 high view, so they fit without an end margin.
constexpr size_t kRowsWithoutEndMargin = 4;

}  // namespace

CardTickLayout* CardTickLayout::create() {
    return createNode<CardTickLayout>();
}

CardTickLayout::~CardTickLayout() {
    // The table, a child, can outlive this part of the object and must not call back into it. It
    // is null if init stopped early.
    if (list.table) list.table->setDataSource(nullptr);
}

bool CardTickLayout::init() {
    if (!Layer::init()) return false;
    setContentSize(kSize);
    list = coupon_rows::addList(this, this, kSize, Size(1370, 902), 35, 1395);
    return true;
}

void CardTickLayout::setData(std::vector<ptc::coupon_entity> shown) {
    items = std::move(shown);
    list.show(items.empty());
}

CardTickItem* CardTickLayout::rowAt(size_t index) const { return list.rowAt<CardTickItem>(index); }

bool CardTickLayout::lastOfLongList(ssize_t index) const {
    return coupon_rows::lastOfLongList(items.size(), kRowsWithoutEndMargin, index);
}

Size CardTickLayout::tableCellSizeForIndex(TableView*, ssize_t index) {
    // The first row has a margin above it; in a list long enough to scroll
    // the last one has one below it.
    return Size(1370, index == 0 || lastOfLongList(index) ? 249 : 214);
}

TableViewCell* CardTickLayout::tableCellAtIndex(TableView* view, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = coupon_rows::cellWithRow<CardTickItem>(view);
    auto* cell = made.first;
    auto* row = made.second;
    if (index < 0 || static_cast<size_t>(index) >= items.size()) return cell;
    // The last row sits 35 higher, which leaves the extra 249 - 214 of its cell below it.
    row->setPosition(Vec2(35, lastOfLongList(index) ? 142 : 107));
    row->setVisible(true);
    row->onFocusChanged = [this, row](Widget*, Widget* gained) {
        if (gained == row) keepRowInView(list.table, row);
    };
    const ptc::coupon_entity& coupon = items[static_cast<size_t>(index)];
    row->setData(coupon);
    // The click keeps its own copy of the coupon, because setData can replace items while the row
    // exists.
    row->addClickEventListener([this, coupon](cocos2d::Ref*) { useCardTick(coupon); });
    return cell;
}
