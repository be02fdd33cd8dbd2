/*
 * Builds a row of two skin cells, hands each its goods and turns a click into the purchase dialog,
 * reached through a hook that may be unset.
 */
#include "catalogue/GameShopSkipListItem.h"

#include <new>

#include "catalogue/CatalogueHooks.h"
#include "catalogue/GameShopSkipListItemLayout.h"
#include "core/CreateNode.h"

GameShopSkipListItem* GameShopSkipListItem::create() {
    return createNode<GameShopSkipListItem>();
}

bool GameShopSkipListItem::init() {
    // Cells 638 wide placed 662 apart leave a gap of 24; the second ends at 1300.
    return initRow<GameShopSkipListItemLayout>(cocos2d::Size(1325, 443), 662, kColumns);
}

void GameShopSkipListItem::setGoods(std::vector<ptc::goods_entity> goods, cocos2d::ui::Widget* leftFocusWidget) {
    // The tab is left empty because fillCell ignores it.
    fill(goods, ptc::goods_type_entity(), leftFocusWidget);
}

GameShopSkipListItemLayout* GameShopSkipListItem::getCell(int column) const {
    return static_cast<GameShopSkipListItemLayout*>(cellAt(column));
}

void GameShopSkipListItem::fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity&) {
    getCell(column)->setGoods(goods);
}

void GameShopSkipListItem::onCellClicked(int column) {
    // The callback refers to this local, so it must run before the function returns.
    const ptc::goods_entity goods = getCell(column)->getGoods();
    GameShopCell::choose(goods, [&goods] {
        if (catalogueHooks().showShopSkipDialog) catalogueHooks().showShopSkipDialog(goods);
    });
}
