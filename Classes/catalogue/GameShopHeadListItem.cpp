/*
 * Shows a row of head goods and starts their purchase. setGoods() passes the goods to fill(), and
 * fillCell() hands each record to its cell. A click reads the record back from the cell and leaves
 * it to GameShopCell::choose() whether a toast or the purchase dialog follows.
 */
#include "catalogue/GameShopHeadListItem.h"

#include <new>

#include "catalogue/CatalogueHooks.h"
#include "catalogue/GameShopListItemLayout.h"
#include "core/CreateNode.h"

GameShopHeadListItem* GameShopHeadListItem::create() {
    return createNode<GameShopHeadListItem>();
}

bool GameShopHeadListItem::init() {
    return initRow<GameShopListItemLayout>(cocos2d::Size(1325, 358), 336, kColumns);
}

void GameShopHeadListItem::setGoods(std::vector<ptc::goods_entity> goods, ptc::goods_type_entity tab,
                                    cocos2d::ui::Widget* leftFocusWidget) {
    fill(goods, tab, leftFocusWidget);
}

GameShopListItemLayout* GameShopHeadListItem::getCell(int column) const {
    return static_cast<GameShopListItemLayout*>(cellAt(column));
}

void GameShopHeadListItem::fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& tab) {
    getCell(column)->setGoods(goods, tab);
}

void GameShopHeadListItem::onCellClicked(int column) {
    // The goods the cell holds now: after a purchase, the owned ones.
    const ptc::goods_entity goods = getCell(column)->getGoods();
    // Capturing by reference works because choose() calls the function before it returns.
    GameShopCell::choose(goods, [&goods] {
        // With no hook set, the click opens nothing.
        if (catalogueHooks().showShopDialog) catalogueHooks().showShopDialog(goods);
    });
}
