/*
 * Supplies the paged list with skin rows: the base class decides when a row is made or filled, and
 * the overrides here create it and pass on its goods. The casts hold because makeRow is the one
 * source of this list's rows.
 */
#include "catalogue/GameShopSkipListView.h"

#include <new>

#include "catalogue/GameShopSkipListItem.h"
#include "core/CreateNode.h"
#include "ui/ZervaListView.h"

GameShopSkipListView* GameShopSkipListView::create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                                   cocos2d::extension::TableView* tabTable,
                                                   ptc::goods_type_entity tab) {
    return createNode<GameShopSkipListView>(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab));
}

GameShopSkipListItem* GameShopSkipListView::getRow(int index) const {
    // A null from rowAt passes through the cast as null.
    return static_cast<GameShopSkipListItem*>(rowAt(index));
}

GameShopRow* GameShopSkipListView::makeRow() {
    return GameShopSkipListItem::create();
}

void GameShopSkipListView::fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                                   cocos2d::ui::Widget* leftFocusWidget) {
    static_cast<GameShopSkipListItem*>(row)->setGoods(goods, leftFocusWidget);
}
