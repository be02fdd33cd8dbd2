/*
 * Shows a list of card values as tiles in a three-column grid and opens the payment page for the
 * tile clicked. The widget is its grid's data source and delegate: setRmbList stores the values
 * and reloads, and the grid then asks back for count, size and cells. Tiles are reused, so each
 * request sets the tile's handler, value, operator and focus link anew.
 */
#include "recharge/RechargePhoneCardGridView.h"

#include <new>
#include <utility>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "extension/CCTableViewCell.h"
#include "recharge/RechargePanels.h"
#include "recharge/RechargePhoneCardItemLayout.h"
#include "recharge/RechargeUsePhoneCardScene.h"
#include "ui/CustomTableViewCell.h"
#include "ui/GridView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

const Size kSize(1278, 652);
constexpr int kItemTag = 1;

}  // namespace

RechargePhoneCardGridView* RechargePhoneCardGridView::create(TableView* methodList, int methodRow) {
    return createNode<RechargePhoneCardGridView>(methodList, methodRow);
}

// The grid is a child and is released only by the base destructor, after this class's own members
// are gone. Detaching it first keeps it from calling back into a half-destroyed source.
RechargePhoneCardGridView::~RechargePhoneCardGridView() {
    if (grid) {
        grid->setDataSource(nullptr);
        grid->setDelegate(nullptr);
    }
}

bool RechargePhoneCardGridView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(kSize);
    grid = recharge::threeColumnGrid(this, this, kSize);
    addChild(grid);
    return true;
}

void RechargePhoneCardGridView::setRmbList(std::vector<ptc::rmb_gold_entity> values) {
    rmbList = std::move(values);
    // Cells built by the reload copy payChannelId, so the operator must be set before the values.
    grid->reloadData();
}

RechargePhoneCardItemLayout* RechargePhoneCardGridView::itemAt(size_t index) const {
    TableViewCell* cell = grid ? grid->cellAtIndex(static_cast<ssize_t>(index)) : nullptr;
    return cell ? dynamic_cast<RechargePhoneCardItemLayout*>(cell->getChildByTag(kItemTag)) : nullptr;
}

// Three tiles take 3 * 420 = 1260 of the 1278 width, and two rows take 620 of the 652 height.
Size RechargePhoneCardGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(420, 310); }

ssize_t RechargePhoneCardGridView::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(rmbList.size());
}

TableViewCell* RechargePhoneCardGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    auto* item = cell ? dynamic_cast<RechargePhoneCardItemLayout*>(cell->getChildByTag(kItemTag)) : nullptr;
    if (!cell) cell = CustomTableViewCell::create();
    // Covers both a new cell and a reused one that has no tile under kItemTag.
    if (!item) {
        item = RechargePhoneCardItemLayout::create();
        item->setTag(kItemTag);
        item->setAnchorPoint(Vec2::ZERO);
        cell->addChild(item);
    }
    if (index < 0 || static_cast<size_t>(index) >= rmbList.size()) return cell;
    // Value and operator are copied into the handler, so a later setRmbList cannot pull the data
    // from under a tile. Setting the listener replaces the previous one, so a reused tile opens
    // its current value only.
    const ptc::rmb_gold_entity value = rmbList[static_cast<size_t>(index)];
    const int channel = payChannelId;
    item->addClickEventListener([channel, value](cocos2d::Ref*) {
        if (auto* page = RechargeUsePhoneCardScene::create(channel, value.rmb())) {
            cocos2d::Director::getInstance()->pushScene(page);
        }
    });
    // Lets touches that begin on a tile reach the grid as well, which needs them to scroll.
    item->setSwallowTouches(false);
    item->setValue(value);
    item->setPayChannelId(payChannelId);
    recharge::linkFirstColumn(item, index, methodList, methodRow);
    return cell;
}
