#include "recharge/CardPointLayout.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "recharge/CouponRowParts.h"
#include "extension/CCTableViewCell.h"
#include "recharge/PointCardItem.h"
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

const Size kSize(1391, 902);
constexpr size_t kRowsWithoutEndMargin = 5;
// The band of the screen a focused row is kept in.
constexpr float kBandLow = 135;
constexpr float kBandHigh = 1025;
constexpr float kLowSpot = 260;
constexpr float kHighSpot = 765;

}  // namespace

CardPointLayout* CardPointLayout::create() {
    return createNode<CardPointLayout>();
}

CardPointLayout::~CardPointLayout() {
    if (list.table) list.table->setDataSource(nullptr);
}

bool CardPointLayout::init() {
    if (!Layer::init()) return false;
    setContentSize(kSize);
    list = coupon_rows::addList(this, this, kSize, Size(1370, 902), 33, 1400);
    return true;
}

void CardPointLayout::setData(std::vector<ptc::coupon_entity> shown) {
    cards = std::move(shown);
    list.show(cards.empty());
}

PointCardItem* CardPointLayout::rowAt(size_t index) const { return list.rowAt<PointCardItem>(index); }

Size CardPointLayout::tableCellSizeForIndex(TableView*, ssize_t index) {
    // The first row has a margin above it; in a list long enough to scroll
    // the last one has one below it.
    const bool last = coupon_rows::lastOfLongList(cards.size(), kRowsWithoutEndMargin, index);
    return Size(1391, index == 0 || last ? 209 : 174);
}

TableViewCell* CardPointLayout::tableCellAtIndex(TableView* view, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = coupon_rows::cellWithRow<PointCardItem>(view);
    auto* cell = made.first;
    auto* row = made.second;
    if (index < 0 || static_cast<size_t>(index) >= cards.size()) return cell;
    const bool lastOfLong = coupon_rows::lastOfLongList(cards.size(), kRowsWithoutEndMargin, index);
    row->setPosition(Vec2(33, lastOfLong ? 122 : 87));
    row->setVisible(true);
    row->onFocusChanged = [this, row](Widget*, Widget* gained) {
        if (gained == row) keepRowInView(list.table, row);
    };
    row->setData(cards[static_cast<size_t>(index)]);
    return cell;
}

void keepRowInView(TableView* table, cocos2d::Node* row) {
    const WorldFrame frame = NodeUtils::getWorldFrame(row);
    const float offset = table->getContentOffset().y;
    float y = offset;
    if (frame.bottom <= kBandLow) {
        y = std::min(static_cast<float>(static_cast<int>(offset - frame.bottom + kLowSpot)), table->maxContainerOffset().y);
    } else if (frame.top >= kBandHigh) {
        y = std::max(static_cast<float>(static_cast<int>(offset - (frame.bottom - kHighSpot))),
                     table->minContainerOffset().y);
    } else {
        return;
    }
    table->setContentOffset(Vec2(0, y), true);
}
