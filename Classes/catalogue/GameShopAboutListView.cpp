/*
 * Supplies the row type for a paged goods list and starts its loading. The list obtains rows from
 * makeRow() and has them filled by fillRow(), which adds the list's own tab to the goods.
 */
#include "catalogue/GameShopAboutListView.h"

#include <new>

#include "catalogue/GameShopAboutListItem.h"
#include "core/CreateNode.h"
#include "ui/ZervaListView.h"

GameShopAboutListView* GameShopAboutListView::create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                                     cocos2d::extension::TableView* tabTable,
                                                     ptc::goods_type_entity tab) {
    return createNode<GameShopAboutListView>(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab));
}

GameShopAboutListItem* GameShopAboutListView::getRow(int index) const {
    // The cast relies on makeRow() creating no other row type.
    return static_cast<GameShopAboutListItem*>(rowAt(index));
}

GameShopRow* GameShopAboutListView::makeRow() {
    return GameShopAboutListItem::create();
}

void GameShopAboutListView::fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                                    cocos2d::ui::Widget* leftFocusWidget) {
    static_cast<GameShopAboutListItem*>(row)->setGoods(goods, getTab(), leftFocusWidget);
}

void GameShopAboutListView::onEnter() {
    GameShopPagedList::onEnter();
    // Entering the stage again after goods have arrived must not request the first page anew.
    if (!hasReceivedGoods()) requestGoodsPage();
}
