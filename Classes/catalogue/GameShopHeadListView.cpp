/*
 * Supplies rows of head goods to a list of the shop centre. makeRow() creates an empty row, and
 * fillRow() later gives it its goods, the list's tab and the widget for the focus on its left.
 */
#include "catalogue/GameShopHeadListView.h"

#include <new>

#include "catalogue/GameShopHeadListItem.h"
#include "core/CreateNode.h"
#include "ui/ZervaListView.h"

GameShopHeadListView* GameShopHeadListView::create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                                   cocos2d::extension::TableView* tabTable,
                                                   ptc::goods_type_entity tab) {
    return createNode<GameShopHeadListView>(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab));
}

GameShopHeadListItem* GameShopHeadListView::getRow(int index) const {
    return static_cast<GameShopHeadListItem*>(rowAt(index));
}

GameShopRow* GameShopHeadListView::makeRow() {
    return GameShopHeadListItem::create();
}

void GameShopHeadListView::fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                                   cocos2d::ui::Widget* leftFocusWidget) {
    // Like getRow(), this counts on makeRow() as the one source of rows; a different row type
    // there means changing both casts.
    static_cast<GameShopHeadListItem*>(row)->setGoods(goods, getTab(), leftFocusWidget);
}
