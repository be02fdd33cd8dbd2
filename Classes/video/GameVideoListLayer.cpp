/*
 * Builds the video centre's content: a column of category tabs and, beside it, the grid of the
 * selected tab. Entering for the first time sends the tab request; its answer fills tabs and
 * grids, which share one index, and creates the table, for which this layer is the data source. A
 * tab is then switched along two paths: focus goes through pendingIndex and a timer into
 * applyPendingTab(), a click goes straight through onTabClicked(). Both update selectedIndex,
 * selectedButton and currentGrid, and both take a grid from grids or have makeGrid() fill the
 * empty slot.
 */
#include "video/GameVideoListLayer.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCController.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/CustomTableViewCell.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameVideoListGridView.h"
#include "video/GameVideoListItemLayout.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

constexpr float kColumnWidth = 460;
constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;
const cocos2d::Color3B kSelectedTitle(35, 175, 55);
const cocos2d::Color3B kTitle(153, 153, 153);
// The tab list shows its tabs between these heights of the screen.
constexpr float kListBottom = 112;
constexpr float kListTop = 911;
const Vec2 kGridPosition(496, 112);

}  // namespace

GameVideoListLayer* GameVideoListLayer::create(std::string tabType) {
    return createNode<GameVideoListLayer>(std::move(tabType));
}

bool GameVideoListLayer::init() {
    if (!cocos2d::Layer::init()) return false;

    TileParts::addTabColumn(this, kColumnWidth);
    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("gamevideo_center_lab")));

    // Nothing shows them yet: a centre without tabs keeps its empty frame.
    video_cells::addEmptyTips(this, "mygamelist_empty_tips", Vec2(1159, 547), 535);

    page_header::addKeyHints(this, {kKeyLT, kKeyA, kKeyB, kKeyRB, kKeyRT});

    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller* controller, int key, cocos2d::Event* event) {
        onKeyUp(controller, key, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

void GameVideoListLayer::onEnter() {
    cocos2d::Layer::onEnter();
    // The flag is set before the request goes out, so coming back to the centre from another scene
    // neither asks again nor rebuilds the column.
    if (tabsRequested) return;
    tabsRequested = true;
    requestTabs();
}

void GameVideoListLayer::onExit() {
    cocos2d::Layer::onExit();
    // Drops a tab switch that is still waiting, so the timer does not change the grid of a layer
    // that has left the stage.
    unscheduleAllCallbacks();
}

void GameVideoListLayer::requestTabs() {
    ptc::GetShareVideoCenterTaps::request request;
    fillRequestIdentity(request, "video", "share_video_center_taps");
    // Sent once the centre is on screen, so that the waiting dialog and a
    // failure's message (whose Retry sends the same request again) stand
    // over the centre, not over the page below it where nobody sees them.
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetShareVideoCenterTaps::response* answer) {
            onTabsResult(code, answer);
        },
        kRequestErrorRetry, getParent(), this);
}

void GameVideoListLayer::onTabsResult(int code, ptc::GetShareVideoCenterTaps::response* response) {
    // After a failure tabTable and currentGrid stay null; tabButtonAt() and onKeyUp() check for
    // that and do nothing.
    if (code != 0 || !response || response->ret() != 0) return;
    // A retried request whose first answer came after all builds nothing twice.
    if (tabTable) return;
    LOG(INFO) << "GameVideoListLayer " << response->toJsonString();
    tabs = response->content();
    // One slot per tab, null until makeGrid() fills it. The size must stay equal to that of tabs,
    // because makeGrid() and onTabClicked() index without a range check.
    grids.assign(tabs.size(), nullptr);

    // No match leaves 0, the first tab. The loop has no break, so among several tabs of the same
    // type the last one wins.
    int matched = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].type() == tabType) matched = static_cast<int>(i);
    }

    // tabs has to be filled by now, since the table asks this layer for its count and cells. At 86
    // a row, a height of 899.5 shows a little over ten tabs.
    tabTable = TableView::create(this, Size(kColumnWidth, 899.5f));
    tabTable->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    tabTable->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tabTable->setAnchorPoint(Vec2::ZERO);
    tabTable->setPosition(Vec2(0, 53));
    tabTable->setDelegate(this);
    tabTable->setBounceable(false);
    addChild(tabTable);
    tabTable->reloadData();

    if (!tabs.empty()) {
        // Index 0 agrees with the initial selectedIndex, even if another tab matched. With matched
        // = 3, grid 0 shows first; the focus set below then makes tab 3 pending, and
        // applyPendingTab() swaps the grids.
        currentGrid = makeGrid(0, false);
        if (currentGrid) currentGrid->setVisible(true);
    }
    // Only a tab on screen can take the focus; it is selected 0.8 s later.
    if (Button* button = tabButtonAt(matched)) FocusManager::setFocus(button);
}

GameVideoListGridView* GameVideoListLayer::makeGrid(int index, bool focusFirstCell) {
    GameVideoListGridView* grid =
        GameVideoListGridView::create(index, [this](bool) { cancelPendingTab(); }, tabTable, tabs[index]);
    // The slot stays null on failure, so the next selection of this tab tries again.
    if (!grid) return nullptr;
    // Before it enters: entering sends the first page's request.
    grid->setFocusFirstCell(focusFirstCell);
    grid->setAnchorPoint(Vec2::ZERO);
    grid->setContentSize(Size(1326, 870));
    grid->setPosition(kGridPosition);
    grid->setVisible(false);
    addChild(grid);
    // The slot is a plain pointer: the layer owns the grid as its child and keeps it when hidden,
    // so returning to a tab finds its grid as it was left.
    grids[index] = grid;
    return grid;
}

Button* GameVideoListLayer::tabButtonAt(ssize_t index) const {
    if (!tabTable || index < 0) return nullptr;
    // The table has cells just for the rows in view, so a tab scrolled out of sight gives null
    // here.
    TableViewCell* cell = tabTable->cellAtIndex(index);
    return cell ? dynamic_cast<Button*>(cell->getChildByTag(kTabTag)) : nullptr;
}

ssize_t GameVideoListLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(tabs.size()); }

Size GameVideoListLayer::cellSizeForTable(TableView*) { return Size(240, 86); }

TableViewCell* GameVideoListLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    // A reused cell brings the button of the tab it showed before. Whatever depends on the tab
    // must therefore be set below on both paths, or the old title, links and callbacks would
    // remain.
    TableViewCell* cell = table->dequeueCell();
    Button* button = nullptr;
    if (cell) {
        button = static_cast<Button*>(cell->getChildByTag(kTabTag));
    } else {
        cell = CustomTableViewCell::create();
        button = TileParts::tabButton(Vec2(230, 25));
        cell->addChild(button);
    }
    const int idx = static_cast<int>(index);
    const bool last = idx + 1 == static_cast<int>(tabs.size());
    // The focus never leaves the column upwards, downwards or to the left.
    button->setUpFocusWidget(idx == 0 ? button : nullptr);
    // With five tabs, index 4 links down to itself. The null for other rows also wipes a link that
    // a reused button kept from its time as the last row.
    button->setDownFocusWidget(last ? button : nullptr);
    button->setLeftFocusWidget(button);
    const std::string& title = tabs[static_cast<size_t>(idx)].title();
    button->setTitleText(title);
    button->setName(title);
    button->onFocusChanged = [this, idx, button](Widget*, Widget* gained) { onTabFocusChanged(idx, button, gained); };
    button->addClickEventListener([this, idx, button](cocos2d::Ref*) { onTabClicked(idx, button); });
    // Cells pass from tab to tab, so the stored button pointers are taken anew whenever the
    // selected tab's cell is built. This relies on selectedIndex being up to date before a reload.
    if (idx == selectedIndex) {
        button->setTitleColor(kSelectedTitle);
        selectedButton = button;
        pendingButton = button;
        pendingIndex = idx;
    } else {
        button->setTitleColor(kTitle);
    }
    // Dragging over a tab scrolls the column.
    button->setSwallowTouches(false);
    return cell;
}

void GameVideoListLayer::cancelPendingTab() { unschedule(CC_SCHEDULE_SELECTOR(GameVideoListLayer::applyPendingTab)); }

void GameVideoListLayer::onTabFocusChanged(int index, Button* button, Widget* gained) {
    // When another widget gained the focus nothing changes here, and a switch already scheduled
    // stays due.
    if (gained != button) return;
    const WorldFrame frame = NodeUtils::getWorldFrame(button);
    const float y = tabTable->getContentOffset().y;
    const float lowest = tabTable->minContainerOffset().y;
    const float highest = tabTable->maxContainerOffset().y;

    // Starts the delay anew for each tab reached: running down over five tabs switches once, to
    // the tab where the focus rests.
    cancelPendingTab();
    pendingIndex = index;
    pendingButton = button;
    // Right from any tab leads into the grid on screen; going there before
    // the switch is due keeps that grid.
    button->setRightFocusWidget(currentGrid ? currentGrid->itemAt(0) : nullptr);
    scheduleOnce(CC_SCHEDULE_SELECTOR(GameVideoListLayer::applyPendingTab), kSwitchDelay);

    // A larger offset moves the rows up, and the lowest offset shows the top of the list. A tab
    // below the window, bottom 80 at offset -300, gives 112 - 80 - 300 + 22 = -246: it rises by 54
    // and ends 22 above the edge. A tab with top 950 at offset -200 gives 911 - 950 - 200 - 22 =
    // -261 and ends 22 below the upper edge. The clamps keep the list within its ends.
    float moved = y;
    if (index < 2) {
        moved = lowest;
    } else if (frame.bottom <= kListBottom) {
        moved = std::min(static_cast<float>(static_cast<int>(kListBottom - frame.bottom + y + 22)),
                         static_cast<float>(static_cast<int>(highest)));
    } else if (frame.top >= kListTop) {
        moved = std::max(static_cast<float>(static_cast<int>(kListTop - frame.top + y - 22)),
                         static_cast<float>(static_cast<int>(lowest)));
    } else {
        return;
    }
    tabTable->setContentOffset(Vec2(0, moved), false);
}

void GameVideoListLayer::applyPendingTab(float) {
    // The focus may have come back to the selected tab before the timer fired; then there is
    // nothing to switch.
    if (pendingIndex == selectedIndex || pendingIndex < 0 || pendingIndex >= static_cast<int>(grids.size())) return;
    if (currentGrid) currentGrid->setVisible(false);
    GameVideoListGridView* grid = grids[static_cast<size_t>(pendingIndex)];
    // False, unlike for a click: the focus is resting on a tab, and the new grid must not pull it
    // away when its page arrives.
    if (!grid) grid = makeGrid(pendingIndex, false);
    currentGrid = grid;
    if (currentGrid) currentGrid->setVisible(true);
    selectedButton = pendingButton;
    selectedIndex = pendingIndex;
    Widget* focused = FocusManager::getFocusedWidget();
    // Must be worked out before reloadData(), which runs tableCellAtIndex() and there replaces
    // pendingButton.
    const bool onTab = focused && focused == pendingButton;
    tabTable->reloadData();
    // The rebuilt cells lost their highlight; the selected tab's cell may now
    // be another one than before.
    if (onTab) {
        if (Button* shown = tabButtonAt(selectedIndex)) focused = shown;
    }
    // If this starts the timer again for the same tab, the first check above ends that run, as
    // pendingIndex equals selectedIndex.
    if (focused) FocusManager::setFocus(focused);
}

void GameVideoListLayer::onTabClicked(int index, Button* button) {
    // Without this, a switch pending for another tab would fire later and replace the grid chosen
    // by the click.
    cancelPendingTab();
    selectedIndex = index;
    // Grey first, then green: when the clicked button is already the selected one, it has to end
    // up green.
    if (selectedButton) selectedButton->setTitleColor(kTitle);
    button->setTitleColor(kSelectedTitle);
    selectedButton = button;
    FocusManager::clearFocus(button);

    GameVideoListGridView* grid = grids[static_cast<size_t>(index)];
    const bool fresh = grid == nullptr;
    if (fresh) {
        // Its first cell takes the focus when its first page arrives.
        grid = makeGrid(index, true);
    }
    // Hide before show, because a click on the selected tab makes both the same grid, which must
    // end up visible.
    if (currentGrid) currentGrid->setVisible(false);
    currentGrid = grid;
    if (currentGrid) currentGrid->setVisible(true);
    // A grid kept from before may already have cells, so the focus can move there at once. The
    // null slot case is excluded by fresh, which makes the call on grid valid.
    if (tabTable && !fresh) {
        if (Widget* first = grid->itemAt(0)) FocusManager::setFocus(first);
    }
}

void GameVideoListLayer::onKeyUp(cocos2d::Controller*, int key, cocos2d::Event*) {
    if ((key != kKeyLT && key != kKeyRT) || !currentGrid) return;
    auto* view = dynamic_cast<cocos2d::extension::ScrollView*>(
        currentGrid->getChildByName(GameVideoListGridView::kInnerViewName));
    if (!view) return;
    const float page = currentGrid->getContentSize().height;
    const float content = view->getContainer()->getContentSize().height;
    const Vec2 offset = view->getContentOffset();
    // Offset 0 shows the end of the content and page - content its start. With a page of 870 and
    // content of 2000, LT goes from 0 to -870 and then stops at -1130; RT goes from there to -260
    // and then stops at 0.
    const float y = key == kKeyLT ? std::max(offset.y - page, static_cast<float>(static_cast<int>(page - content)))
                                  : std::min(offset.y + page, 0.0f);
    view->setContentOffset(Vec2(offset.x, y), true);
}
