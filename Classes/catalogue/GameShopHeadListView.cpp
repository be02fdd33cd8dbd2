#include "catalogue/GameShopHeadListView.h"

#include <new>

#include "catalogue/GameShopHeadListItem.h"
#include "ui/ZervaListView.h"

GameShopHeadListView* GameShopHeadListView::create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                                   cocos2d::extension::TableView* tabTable,
                                                   ptc::goods_type_entity tab) {
    auto* view =
        new (std::nothrow) GameShopHeadListView(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab));
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GameShopHeadListItem* GameShopHeadListView::getRow(int index) const {
    return static_cast<GameShopHeadListItem*>(rowAt(index));
}

GameShopRow* GameShopHeadListView::makeRow() {
    return GameShopHeadListItem::create();
}

void GameShopHeadListView::fillRow(GameShopRow* row, const std::vector<ptc::goods_entity>& goods,
                                   cocos2d::ui::Widget* leftFocusWidget) {
    static_cast<GameShopHeadListItem*>(row)->setGoods(goods, getTab(), leftFocusWidget);
}
