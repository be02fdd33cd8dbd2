/*
 * Shows a row of goods cells and decides what a chosen cell opens. setGoods() keeps the tab and
 * hands the goods on to fill(), while fillCell() passes each record to its cell. A touch is
 * recorded first and the click that follows is checked against it. An admitted click then opens
 * either a QR code dialog or the page named in the goods' action.
 */
#include "catalogue/GameShopAboutListItem.h"

#include <new>

#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "catalogue/GameShopAboutListItemLayout.h"
#include "core/CreateNode.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/localserver/PageActionServices.h"
#include "ui/TvShareVideoQrDialog.h"

GameShopAboutListItem* GameShopAboutListItem::create() {
    return createNode<GameShopAboutListItem>();
}

bool GameShopAboutListItem::init() {
    return initRow<GameShopAboutListItemLayout>(cocos2d::Size(1325, 322), 447, kColumns);
}

void GameShopAboutListItem::setGoods(std::vector<ptc::goods_entity> goods, ptc::goods_type_entity shownTab,
                                     cocos2d::ui::Widget* leftFocusWidget) {
    // Kept because onCellClicked() gets just a column, yet has to tell the tab of shop links from
    // the others.
    tab = shownTab;
    fill(goods, shownTab, leftFocusWidget);
}

GameShopAboutListItemLayout* GameShopAboutListItem::getCell(int column) const {
    return static_cast<GameShopAboutListItemLayout*>(cellAt(column));
}

void GameShopAboutListItem::fillCell(int column, const ptc::goods_entity& goods, const ptc::goods_type_entity& shown) {
    getCell(column)->setGoods(goods, shown);
}

void GameShopAboutListItem::onCellTouched(cocos2d::ui::Widget* cell, cocos2d::ui::Widget::TouchEventType type) {
    clickPosition.record(cell, type);
}

void GameShopAboutListItem::onCellClicked(int column) {
    // Has to come first: a refused click must neither open a dialog nor announce the cell through
    // get_goods_type.
    if (!clickPosition.admitClick()) return;
    GameShopAboutListItemLayout* cell = getCell(column);
    const ptc::goods_entity goods = cell->getGoods();
    if (tab.id() == kShopLinkTab) {
        ptc::action_params_entity params;
        params.parse(goods.action().action_params_v2());
        TvShareVideoQrDialog* dialog =
            TvShareVideoQrDialog::create(cocos2d::Director::getInstance()->getRunningScene(), params.url(),
                                         Utils::getString("gameshop_taobao_link_lab"), goods.goods_info().qr_url());
        if (!dialog) return;
        dialog->setTopTips(Utils::getString("gameshop_tv_link_tips"));
        dialog->setBottomTips(Utils::getString("gameshop_bottom_link_tips"));
        dialog->show();
        return;
    }
    // The shop centre puts the focus back on this cell when the user comes
    // back from the page it opens.
    ui_thread::dispatch("get_goods_type", static_cast<cocos2d::ui::Widget*>(cell));
    // A page of 0 or below opens nothing, but the cell has been announced by then.
    const int page = goods.action().action_page_v2();
    if (page > 0) PageActionServices::goAnyWhere(page, goods.action().action_params_v2());
}
