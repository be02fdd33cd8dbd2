/*
 * Joins the tab column to the four table layers. The column reports back through two hooks:
 * showTab makes a tab when it is first shown and hides the others, and focusTab decides whether a
 * tab's table may take the focus. The two share clickedTab, which showTab sets on a click and
 * focusTab uses up. The column must exist before a tab is made, since the tabs are given its
 * table.
 */
#include "recharge/PayHistoryLayer.h"

#include <new>
#include <string>
#include <vector>

#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Utils.h"
#include "recharge/PayActivityHistory.h"
#include "recharge/PayCardHistoryLayer.h"
#include "recharge/PayCoinHistoryLayer.h"
#include "recharge/PayRmbHistoryLayer.h"
#include "recharge/TabColumn.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"

using cocos2d::Vec2;

namespace {

const Vec2 kTabOrigin(500, 91);

}  // namespace

PayHistoryLayer* PayHistoryLayer::create() {
    return createNode<PayHistoryLayer>();
}

bool PayHistoryLayer::init() {
    if (!Layer::init()) return false;
    TabColumn::Hooks hooks;
    hooks.show = [this](int index, bool byClick) { showTab(index, byClick); };
    hooks.focusContent = [this](int index) { return focusTab(index); };
    column = TabColumn::create(Utils::getString("pay_history_scene_title"), std::move(hooks), cocos2d::Size(252, 75));
    if (!column) return false;
    addChild(column);
    // The order of the titles must match the tabs' kTabIndex values, such as coins 0, cards 1 and
    // activities 3, because showTab picks the class by the column's index.
    column->setTitles({Utils::getString("pay_coin_history"), Utils::getString("pay_card_history"),
                       Utils::getString("pay_rmb_history"), Utils::getString("pay_activity_history")});

    page_header::addKeyHints(this, {PayHistoryBaseLayer::kKeyLT, 1004, 1005, 1016, PayHistoryBaseLayer::kKeyRT});

    PayCoinHistoryLayer* coins = PayCoinHistoryLayer::create(column->getTable());
    if (!coins) return false;
    coins->setAnchorPoint(Vec2::ZERO);
    coins->setPosition(kTabOrigin);
    addChild(coins);
    tabs[0] = coins;
    if (cocos2d::ui::Button* first = column->buttonAt(0)) FocusManager::setFocus(first);
    return true;
}

PayHistoryBaseLayer* PayHistoryLayer::tabAt(int index) const {
    return index >= 0 && index < kTabCount ? tabs[static_cast<size_t>(index)] : nullptr;
}

PayHistoryBaseLayer* PayHistoryLayer::shownTab() const { return column ? tabAt(column->getShownIndex()) : nullptr; }

void PayHistoryLayer::showTab(int index, bool byClick) {
    if (index < 0 || index >= kTabCount) return;
    // A reference into the array, so that creating the tab fills its slot. Tab 0 has no case
    // because init made it. If a creation fails, the slot stays null and the next showing tries
    // again.
    PayHistoryBaseLayer*& tab = tabs[static_cast<size_t>(index)];
    if (!tab) {
        cocos2d::extension::TableView* table = column->getTable();
        switch (index) {
            case PayCardHistoryLayer::kTabIndex: tab = PayCardHistoryLayer::create(table, byClick); break;
            case PayRmbHistoryLayer::kTabIndex: tab = PayRmbHistoryLayer::create(table, byClick); break;
            case PayActivityHistory::kTabIndex: tab = PayActivityHistory::create(table, byClick); break;
            default: break;
        }
        if (tab) {
            tab->setAnchorPoint(Vec2::ZERO);
            tab->setPosition(kTabOrigin);
            addChild(tab);
        }
    }
    for (PayHistoryBaseLayer* other : tabs) {
        if (other) other->setVisible(other == tab);
    }
    clickedTab = byClick ? index : -1;
}

// clickedTab is cleared on each call, so a click counts once. A loaded tab with 3 records takes
// the focus and one with 0 does not; a tab still waiting for its first page takes it right after
// its click and refuses otherwise.
bool PayHistoryLayer::focusTab(int index) {
    PayHistoryBaseLayer* tab = tabAt(index);
    const bool justClicked = clickedTab == index;
    clickedTab = -1;
    if (!tab) return false;
    // A tab whose first page is still on its way takes the focus only when
    // the click has just brought it up; an empty one never.
    if (tab->isLoaded() ? tab->recordCount() == 0 : !justClicked) return false;
    FocusManager::setFocus(tab->getNextButton());
    return true;
}

bool PayHistoryLayer::returnToColumn() { return column && column->takeBack(); }
