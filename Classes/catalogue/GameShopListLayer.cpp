/*
 * Loads the tabs, shows them as a table on the left and keeps one goods list per tab, made on
 * first showing and then hidden or shown. onShopCenterTabs() picks the first tab to show and
 * builds the table. After that a focus change goes through onTabFocusChanged(), a delayed callback
 * and switchToPendingTab(), while a click goes straight through onTabClicked(); both ways end in
 * showTabList(). selectedIndex names the tab whose list shows, pendingIndex the one the focus
 * waits on. The two button pointers follow recycled cells, so tableCellAtIndex() renews or clears
 * them as it rebuilds cells.
 */
#include "catalogue/GameShopListLayer.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "catalogue/GameShopAboutListView.h"
#include "catalogue/GameShopCell.h"
#include "catalogue/GameShopHeadListView.h"
#include "catalogue/GameShopRow.h"
#include "catalogue/GameShopSkipListView.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/TableCells.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "ui/ZervaListView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

const cocos2d::Color3B GameShopListLayer::kSelectedColour(35, 175, 55);
const cocos2d::Color3B GameShopListLayer::kNormalColour(153, 153, 153);

namespace {

// One key for scheduling and unscheduling, so cancelPendingSwitch() finds the waiting switch.
const char* const kSwitchKey = "GameShopListLayer::switchToPendingTab";
constexpr int kTimeoutMs = 10000;
constexpr float kColumnWidth = 460;
// A focused tab stays inside this band of the screen.
constexpr float kTabBandLow = 112;
constexpr float kTabBandHigh = 911;
constexpr float kTabMargin = 22;
constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;
constexpr int kHeadPosition = 0;
constexpr int kSkinPosition = 1;
constexpr int kFirstAboutPosition = 2;
const Size kListSize(1326, 870);
const Vec2 kListOrigin(496, 112);

}  // namespace

GameShopListLayer* GameShopListLayer::create(int initialTypeId) {
    return createNode<GameShopListLayer>(initialTypeId);
}

GameShopListLayer::~GameShopListLayer() {
    alive.end();
    // Cancelling comes before forgetRequest(), which clears the pointer it needs.
    if (tabRequest) HttpClient::cancel(tabRequest);
    forgetRequest();
}

bool GameShopListLayer::init() {
    if (!cocos2d::Layer::init()) return false;

    // The column first: the back icon and the title stand on it.
    TileParts::addTabColumn(this, kColumnWidth);
    page_header::add(this, Utils::getString("gameshop_center_lab"));

    requestTabs();

    page_header::addKeyHints(this, {kKeyLT, 1004, 1005, 1016, kKeyRT});

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller* controller, int key, cocos2d::Event* event) {
        onControllerKeyUp(controller, key, event);
    };
    // Bound to the layer's place in the scene graph, the listener is removed when the layer is
    // destroyed, so its callback can hold a plain this.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void GameShopListLayer::onExit() {
    cocos2d::Layer::onExit();
    // A pending switch dies with the page.
    unscheduleAllCallbacks();
}

// Drops the reference taken in requestTabs() but does not stop the request; a caller that wants
// that cancels first.
void GameShopListLayer::forgetRequest() {
    if (tabRequest) tabRequest->release();
    tabRequest = nullptr;
}

void GameShopListLayer::requestTabs() {
    if (tabRequest) {
        HttpClient::cancel(tabRequest);
        forgetRequest();
    }
    ptc::GetShopCenterTaps::request request;
    fillRequestIdentity(request, "Goods", "get_goods_type");
    tabRequest = request.send(
        [this](int code, const std::string& body, ptc::GetShopCenterTaps::response* response) {
            onShopCenterTabs(code, body, response);
        },
        kTimeoutMs);
    // Held until forgetRequest(), so that a later cancel still has a live object.
    if (tabRequest) tabRequest->retain();
}

void GameShopListLayer::onShopCenterTabs(int code, const std::string&, ptc::GetShopCenterTaps::response* response) {
    forgetRequest();
    // A failure leaves the title and the empty column; back leaves.
    if (code != 0 || !response || response->ret() != 0) return;
    LOG(INFO) << "GameShopListLayer " << response->toJsonString();
    tabs = response->goods_type();
    // With 5 tabs there are 3 slots, for positions 2 to 4. The size is tested first because the
    // subtraction is unsigned and would wrap with a single tab.
    aboutViews.assign(tabs.size() > kFirstAboutPosition ? tabs.size() - kFirstAboutPosition : 0, nullptr);
    selectedIndex = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].id() == initialTypeId) {
            selectedIndex = static_cast<int>(i);
            break;
        }
    }

    tabTable = TableView::create(this, Size(kColumnWidth, 899.5f));
    tabTable->setDirection(ScrollView::Direction::VERTICAL);
    tabTable->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tabTable->setAnchorPoint(Vec2::ZERO);
    tabTable->setPosition(Vec2(0, 53));
    tabTable->setDelegate(this);
    addChild(tabTable);
    tabTable->reloadData();
    if (tabs.empty()) return;

    // A tab further down than the column shows comes into it first.
    if (!tabAt(selectedIndex)) {
        const float lowest = tabTable->minContainerOffset().y;
        // In this top-down table the lowest offset shows the first tab, and each row adds 86. 15
        // tabs are 1290 high in a view of 899.5, so lowest is -390.5; the tab at index 12 would
        // ask for 641.5 and is held at the upper limit, 0, which shows the last tabs.
        const float y = std::min(tabTable->maxContainerOffset().y,
                                 lowest + static_cast<float>(selectedIndex) * cellSizeForTable(tabTable).height);
        tabTable->setContentOffset(Vec2(0, y), false);
    }
    // Comes after the table is filled and scrolled: a new list looks up its tab's cell in its
    // init() and finds none for a tab off screen.
    showTabList(selectedIndex, nullptr);
    // The focus may start the delayed switch, which then finds pendingIndex equal to selectedIndex
    // and does nothing.
    if (Button* button = tabAt(selectedIndex)) FocusManager::setFocus(button);
}

Button* GameShopListLayer::tabAt(ssize_t index) const {
    if (!tabTable) return nullptr;
    return table_cells::widgetAt<Button>(tabTable, index, kTabTag);
}

// The position decides the kind of list, not the tab's id: position 4 is slot 2 of aboutViews.
GameShopPagedList* GameShopListLayer::viewAt(int index) const {
    if (index == kHeadPosition) return headView;
    if (index == kSkinPosition) return skinView;
    const int slot = index - kFirstAboutPosition;
    if (slot < 0 || static_cast<size_t>(slot) >= aboutViews.size()) return nullptr;
    return aboutViews[static_cast<size_t>(slot)];
}

GameShopPagedList* GameShopListLayer::shownView() const {
    GameShopPagedList* view = viewAt(selectedIndex);
    return view && view->isVisible() ? view : nullptr;
}

GameShopPagedList* GameShopListLayer::showTabList(int index, bool* made) {
    if (made) *made = false;
    if (index < 0 || static_cast<size_t>(index) >= tabs.size()) return nullptr;
    // Hides every list made so far, the wanted one included, so that only one is visible at the
    // end.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (GameShopPagedList* view = viewAt(static_cast<int>(i))) view->setVisible(false);
    }
    GameShopPagedList* view = viewAt(index);
    if (!view) {
        const ptc::goods_type_entity& tab = tabs[static_cast<size_t>(index)];
        // Handed to the list so that it can call off a switch still waiting; the bool is not used
        // here.
        auto cancel = [this](bool) { cancelPendingSwitch(); };
        if (index == kHeadPosition) {
            // The member is a plain pointer; addChild() below is what keeps the list alive.
            view = headView = GameShopHeadListView::create(index, cancel, tabTable, tab);
        } else if (index == kSkinPosition) {
            view = skinView = GameShopSkipListView::create(index, cancel, tabTable, tab);
        } else {
            GameShopAboutListView* about = GameShopAboutListView::create(index, cancel, tabTable, tab);
            aboutViews[static_cast<size_t>(index - kFirstAboutPosition)] = about;
            view = about;
        }
        if (!view) return nullptr;
        view->setAnchorPoint(Vec2::ZERO);
        view->setContentSize(kListSize);
        view->setPosition(kListOrigin);
        view->setVisible(false);
        addChild(view);
        if (made) *made = true;
    }
    view->setVisible(true);
    return view;
}

Size GameShopListLayer::cellSizeForTable(TableView*) { return Size(240, 86); }

ssize_t GameShopListLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(tabs.size()); }

TableViewCell* GameShopListLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made =
        table_cells::cellWith<Button>(table, kTabTag, [] { return TileParts::tabButton(Vec2(230, 25)); });
    TableViewCell* cell = made.first;
    Button* button = made.second;
    if (index < 0 || static_cast<size_t>(index) >= tabs.size()) return cell;
    const int position = static_cast<int>(index);
    const ptc::goods_type_entity& tab = tabs[static_cast<size_t>(index)];

    // The focus never leaves the column to the left, above the first tab or
    // below the last.
    button->setUpFocusWidget(position == 0 ? button : nullptr);
    button->setDownFocusWidget(static_cast<size_t>(index) + 1 == tabs.size() ? button : nullptr);
    button->setLeftFocusWidget(button);
    button->setName(tab.name());
    button->setTitleText(tab.name());
    // A tab's cell can outlive the page (a focus the next page takes from it
    // reaches its callback after the page has gone): the callbacks touch the
    // page only while it lives.
    button->onFocusChanged = [this, position, button, live = alive.share()](Widget*, Widget* gained) {
        if (*live) onTabFocusChanged(position, button, gained);
    };
    button->addClickEventListener([this, position, button, live = alive.share()](cocos2d::Ref*) {
        if (*live) onTabClicked(position, button);
    });
    if (GameShopPagedList* view = viewAt(position)) {
        // A rebuilt button leads into its list again.
        GameShopRow* row = view->rowAt(0);
        if (row && view->getRowsFilled() > 0) button->setRightFocusWidget(row->cellAt(0));
    }
    // The chosen tab may come back in another button after scrolling, so both pointers and the
    // colour are set again here.
    if (position == selectedIndex) {
        selectedButton = button;
        pendingButton = button;
        pendingIndex = position;
        button->setTitleColor(kSelectedColour);
    } else {
        // A recycled button that showed the chosen tab shows another one now.
        if (selectedButton == button) selectedButton = nullptr;
        if (pendingButton == button) pendingButton = nullptr;
        button->setTitleColor(kNormalColour);
    }
    button->setSwallowTouches(false);
    return cell;
}

void GameShopListLayer::cancelPendingSwitch() { unschedule(kSwitchKey); }

void GameShopListLayer::onTabClicked(int index, Button* button) {
    cancelPendingSwitch();
    selectedIndex = index;
    if (selectedButton) selectedButton->setTitleColor(kNormalColour);
    button->setTitleColor(kSelectedColour);
    selectedButton = button;
    pendingButton = button;
    pendingIndex = index;
    FocusManager::clearFocus(button);
    bool made = false;
    GameShopPagedList* view = showTabList(index, &made);
    if (!view) return;
    // A list made just now is left to take the focus itself when its first page is laid out.
    if (made) {
        view->setFocusOnLoad(true);
        return;
    }
    // For an older list the button's right neighbour is its first goods cell, linked by the list
    // when its first page came or by tableCellAtIndex().
    if (Widget* first = button->getRightFocusWidget()) FocusManager::setFocus(first);
}

void GameShopListLayer::onTabFocusChanged(int index, Button* button, Widget* gained) {
    // Only a gain starts the wait; a change that gives the focus to another widget is ignored.
    if (gained != button) return;
    cancelPendingSwitch();
    pendingIndex = index;
    pendingButton = button;
    // Each gain starts the wait anew: passing over three tabs with less than 0.8 s on each
    // switches only to the last one, once the focus rests there.
    scheduleOnce([this](float) { switchToPendingTab(); }, kRestSeconds, kSwitchKey);
    keepTabInColumn(index, button);
}

void GameShopListLayer::keepTabInColumn(int index, Button* button) {
    if (!tabTable) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(button);
    const float offset = tabTable->getContentOffset().y;
    const float lowest = tabTable->minContainerOffset().y;
    const float highest = tabTable->maxContainerOffset().y;
    float y = offset;
    // Either of the first two tabs brings the column fully back to its top.
    if (index < 2) {
        y = lowest;
    } else if (frame.bottom <= kTabBandLow) {
        // A tab with its bottom at 100 raises the offset by 112 - 100 + 22 = 34, so it ends 22
        // inside the band, at 134. The limit keeps the column from scrolling past its end.
        y = std::min(highest, static_cast<float>(static_cast<int>(kTabBandLow - frame.bottom + offset + kTabMargin)));
    } else if (frame.top >= kTabBandHigh) {
        // The mirror case: a top at 930 gives 911 - 930 - 22 = -41, and the tab's top ends at 889.
        y = std::max(lowest, static_cast<float>(static_cast<int>(kTabBandHigh - frame.top + offset - kTabMargin)));
    } else {
        return;
    }
    if (y != offset) tabTable->setContentOffset(Vec2(0, y), false);
}

void GameShopListLayer::switchToPendingTab() {
    if (pendingIndex == selectedIndex || pendingIndex < 0) return;
    showTabList(pendingIndex, nullptr);
    selectedButton = pendingButton;
    // Set before reloadData(), because tableCellAtIndex() colours the tab at selectedIndex.
    selectedIndex = pendingIndex;
    Widget* focused = FocusManager::getFocusedWidget();
    // Worked out before the reload, in which tableCellAtIndex() may point pendingButton to another
    // button.
    const bool onTab = focused && focused == pendingButton;
    // Reloading rebuilds the cells, and with them the titles' colours; a
    // button may come back at another row, so a focused tab is found anew.
    const Vec2 offset = tabTable->getContentOffset();
    tabTable->reloadData();
    tabTable->setContentOffset(offset, false);
    if (onTab) {
        if (Button* button = tabAt(selectedIndex)) focused = button;
    }
    FocusManager::setFocus(focused);
}

void GameShopListLayer::onControllerKeyUp(cocos2d::Controller*, int keyCode, cocos2d::Event*) {
    if (keyCode != kKeyLT && keyCode != kKeyRT) return;
    GameShopPagedList* view = shownView();
    if (!view) return;
    ZervaListView* list = view->getList();
    if (!list) return;
    const float viewHeight = view->getContentSize().height;
    const float contentHeight = list->getInnerContainerSize().height;
    // The container's position is 0 at the end of the list and negative above it. With a content
    // height of 2000 in a view of 870, top is -1130.
    const float top = static_cast<float>(static_cast<int>(viewHeight - contentHeight));
    const float y = list->getInnerContainerPosition().y;
    // LT moves one view height towards the top, RT one towards the end, each held at its limit:
    // from -1130, RT gives -260.
    const float target = keyCode == kKeyLT ? std::max(y - viewHeight, top) : std::min(y + viewHeight, 0.0f);
    // Already at that end: nothing moves.
    if (target == y) return;
    // The list's own scroll runs in percent of its scroll range, 0 at the top.
    const float lowest = list->getInnerContainerSize().height > list->getContentSize().height
                             ? list->getContentSize().height - list->getInnerContainerSize().height
                             : 0.0f;
    // Content no higher than the list has no scroll range, and the division below would be by
    // zero.
    if (lowest >= 0) return;
    // A target of -260 with lowest at -1130 becomes (1 - 0.23) * 100, about 77 percent.
    const float percent = std::clamp((1.0f - target / lowest) * 100.0f, 0.0f, 100.0f);
    list->scrollToPercentVertical(percent, kPageScrollSeconds, true);
}
