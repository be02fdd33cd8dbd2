#include "catalogue/GameShopAboutListView.h"

#include <new>

#include "catalogue/GameShopAboutListItem.h"
#include "ui/ZervaListView.h"

GameShopAboutListView* GameShopAboutListView::create(int tabIndex, std::function<void(bool)> tabEventCallback,
                                                     cocos2d::extension::TableView* tabTable,
                                                     ptc::goods_type_entity tab) {
    auto* view =
        new (std::nothrow) GameShopAboutListView(tabIndex, std::move(tabEventCallback), tabTable, std::move(tab));
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GameShopAboutListItem* GameShopAboutListView::getRow(int index) const {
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
    if (!hasReceivedGoods()) requestGoodsPage();
}
