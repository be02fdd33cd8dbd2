/*
 * Loads all coupon categories with one request and shows one category at a time.
 * requestCardTickList runs from init, from an entry with needReload set and on each exchange
 * event; its answer goes through onCardTickList, which stores the categories, corrects the
 * selection, refills the column and calls showCategory. The column holds the selected index and
 * calls back through its hooks to show a category or to move the focus into the rows.
 */
#include "purchase/CardTickManagerScene.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "purchase/CardTickItem.h"
#include "purchase/CardTickLayout.h"
#include "purchase/CouponUseFlow.h"
#include "recharge/TabColumn.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;

bool CardTickManagerScene::needReload = false;

CardTickManagerScene* CardTickManagerScene::create() {
    return createNode<CardTickManagerScene>();
}

bool CardTickManagerScene::init() {
    if (!ZervaScene::init()) return false;
    Utils::reportAction(147, "");
    setBackEnabled(true);
    setColumnReturn([this] { return column->takeBack(); });

    TabColumn::Hooks hooks;
    hooks.show = [this](int index, bool) { showCategory(index); };
    hooks.focusContent = [this](int) { return focusItems(); };
    column = TabColumn::create(Utils::getString("card_tick_manager_scene_title"), std::move(hooks));
    if (!column) return false;
    addChild(column);

    itemLayout = CardTickLayout::create();
    if (!itemLayout) return false;
    itemLayout->setAnchorPoint(Vec2::ZERO);
    itemLayout->setPosition(Vec2(448, 123));
    addChild(itemLayout);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    // The request goes last, because its answer writes to column and itemLayout, which must both
    // exist by then.
    requestCardTickList();
    return true;
}

void CardTickManagerScene::onEnter() {
    System::sendAnalyticsEvent("RechargeScene");
    if (needReload) {
        needReload = false;
        requestCardTickList();
    }
    // A second listener would load the list twice for one exchange.
    if (!exchangeListener) {
        exchangeListener = getEventDispatcher()->addCustomEventListener(
            EXCHANGE_SUCCESS_ACTION, [this](cocos2d::EventCustom*) { requestCardTickList(); });
    }
    ZervaScene::onEnter();
}

void CardTickManagerScene::onExit() {
    ZervaScene::onExit();
    // Only this page's own listener goes: another page may listen as well.
    if (exchangeListener) {
        // The listener is not bound to a node, so it would not go with the scene and could call
        // into a destroyed page.
        getEventDispatcher()->removeEventListener(exchangeListener);
        exchangeListener = nullptr;
    }
}

int CardTickManagerScene::getSelectedIndex() const { return column->getShownIndex(); }

void CardTickManagerScene::requestCardTickList() {
    ptc::GetCardTickManagerList::request request;
    fillRequestIdentity(request, "Coupon", "coupon_center");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetCardTickManagerList::response* answer) {
            onCardTickList(code, answer);
        },
        kRequestErrorToast, nullptr, this);
}

void CardTickManagerScene::onCardTickList(int code, ptc::GetCardTickManagerList::response* answer) {
    // A failed call leaves the categories and rows already shown as they are.
    if (code != 0 || !answer || answer->ret() != 0) return;
    categories = answer->result();
    std::vector<std::string> titles;
    for (const ptc::card_tick_category_entity& category : categories) titles.push_back(category.title());
    // This has to be read before setTitles fills the column.
    const bool first = column->getTitles().empty();
    // A shorter answer keeps the selection inside the list.
    const int last = static_cast<int>(categories.size()) - 1;
    // With index 3 shown and two categories in the answer, last is 1 and the selection moves to 1.
    // With no categories last is -1, the index becomes 0, and showCategory finds 0 out of range
    // and empties the list.
    if (getSelectedIndex() > last) column->setShownIndex(std::max(0, last));
    column->setTitles(std::move(titles));
    showCategory(getSelectedIndex());
    // The keys start from the shown category, not from nowhere.
    if (first && !FocusManager::getFocusedWidget()) {
        if (cocos2d::ui::Button* button = column->buttonAt(getSelectedIndex())) FocusManager::setFocus(button);
    }
}

void CardTickManagerScene::showCategory(int index) {
    if (index < 0 || static_cast<size_t>(index) >= categories.size()) {
        itemLayout->setData({});
        return;
    }
    itemLayout->setData(categories[static_cast<size_t>(index)].item());
}

bool CardTickManagerScene::focusItems() {
    // False means that nothing took the focus: the list is empty, or its first row has no widget
    // on screen.
    if (itemLayout->getItems().empty()) return false;
    CardTickItem* row = itemLayout->rowAt(0);
    if (!row) return false;
    FocusManager::setFocus(row);
    return true;
}


