/*
 * Runs the game list page: it fills the tab column from the copy in the preferences, then from the
 * service's answer, and creates the grid of a category when that category is first shown. Focus on
 * a tab starts a timer and a click acts at once; both end in showCategory, which reads
 * selectedIndex, so that has to be set before the call. Tab buttons are recycled by the table, so
 * the chosen tab is tracked by category id and the button pointers are dropped when a button
 * changes its row.
 */
#include "catalogue/GameListLayer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerController.h"
#include "base/CCUserDefault.h"
#include "catalogue/GameListGridView.h"
#include "catalogue/GameListItemLayout.h"
#include "catalogue/SearchScene.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/PageHeader.h"
#include "ui/TableCells.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

const cocos2d::Color3B GameListLayer::kSelectedColour(35, 175, 55);
const cocos2d::Color3B GameListLayer::kNormalColour(153, 153, 153);

namespace {

// Names the one scheduled switch, so that cancelPendingSwitch can find it.
const char* const kSwitchKey = "GameListLayer::switchToPendingCategory";
constexpr float kColumnWidth = 460;
// The tab list spans y 124 to 879; a focused tab stays 10 pixels inside.
constexpr float kTabBandLow = 134;
constexpr float kTabBandHigh = 869;
constexpr int kKeyLT = 1017;
constexpr int kKeyRT = 1018;

}  // namespace

GameListLayer* GameListLayer::create() { return create(-1); }

GameListLayer* GameListLayer::create(int initialCategoryId) {
    return createNode<GameListLayer>(initialCategoryId);
}

bool GameListLayer::init() {
    if (!cocos2d::Layer::init()) return false;

    TileParts::addTabColumn(this, kColumnWidth);
    ImageView* topLine = ImageView::create("image/gamelist_cat_topline.png");
    topLine->setAnchorPoint(Vec2(0.5f, 0));
    topLine->setPosition(Vec2(230, 905));
    addChild(topLine);
    searchButton = Button::create("image/gamelist_search_normal_btn.png", "image/gamelist_search_select_btn.png");
    searchButton->setAnchorPoint(Vec2(0.5f, 0));
    searchButton->setPosition(Vec2(230, 952));
    searchButton->setTitleFontSize(32);
    searchButton->setTitleText(Utils::getString("search_textinput_hint"));
    searchButton->setFocusEnabled(true);
    searchButton->addClickEventListener([](cocos2d::Ref*) {
        if (SearchScene* search = SearchScene::create()) cocos2d::Director::getInstance()->pushScene(search);
    });
    addChild(searchButton);

    tabList = TableView::create(this, Size(kColumnWidth, 755));
    tabList->setDirection(ScrollView::Direction::VERTICAL);
    tabList->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tabList->setAnchorPoint(Vec2::ZERO);
    tabList->setPosition(Vec2(0, 124));
    tabList->setDelegate(this);
    addChild(tabList);

    upArrow = ImageView::create("game_cat_list_up_icon.png", Widget::TextureResType::PLIST);
    upArrow->setAnchorPoint(Vec2(0.5f, 0.5f));
    upArrow->setPosition(Vec2(240, 883));
    upArrow->setVisible(false);
    addChild(upArrow);
    downArrow = ImageView::create("game_cat_list_down_icon.png", Widget::TextureResType::PLIST);
    downArrow->setAnchorPoint(Vec2(0.5f, 0));
    downArrow->setPosition(Vec2(240, 108));
    downArrow->setVisible(false);
    addChild(downArrow);

    page_header::addKeyHints(this, {kKeyLT, 1004, 1005, 1016, kKeyRT});

    preferences = cocos2d::UserDefault::getInstance();
    GameListGridView::s_upToDate.clear();

    // The listener belongs to this layer in the scene graph and goes away with it, so the captured
    // `this` outlives the callback.
    auto* pad = cocos2d::EventListenerController::create();
    pad->onKeyUp = [this](cocos2d::Controller* controller, int key, cocos2d::Event* event) {
        onControllerKeyUp(controller, key, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pad, this);
    return true;
}

// `loaded` turns true only with a good answer, so after a failed or cancelled request the next
// entry asks again.
void GameListLayer::onEnter() {
    cocos2d::Layer::onEnter();
    if (!loaded) requestCategories();
}

// The request's callback captures this layer, so it is cancelled before the page leaves. A tab
// switch still waiting for its delay is dropped as well.
void GameListLayer::onExit() {
    if (inFlight) {
        HttpClient::cancel(inFlight);
        forgetRequest();
    }
    unscheduleAllCallbacks();
    cocos2d::Layer::onExit();
}

// Gives back the reference that requestCategories took with retain; without a request it does
// nothing.
void GameListLayer::forgetRequest() {
    if (inFlight) inFlight->release();
    inFlight = nullptr;
}

void GameListLayer::requestCategories() {
    request = ptc::gamecat_list::request();
    fillRequestIdentity(request, "Client", "gamecat_list");
    request.set_version(Global::getVersionCode());

    const std::string cacheKey = Utils::format("%s_%s", request.m().c_str(), request.a().c_str());
    const std::string cached = preferences->getStringForKey(cacheKey.c_str(), "");
    if (!cached.empty()) {
        ptc::gamecat_list::response stored;
        // A copy that does not parse or carries an error code is passed over, and the tabs then
        // wait for the service.
        if (stored.parse(cached) && stored.ret() == 0) {
            // The tabs of the last visit at once; their grids come with the
            // service's answer.
            categories = stored.categories();
            tabList->reloadData();
            // A category asked for by id is marked at once; if the copy does not have it, the
            // first tab is marked instead. With -1 the marking waits for the answer.
            if (initialCategoryId > 0) {
                const int index = indexOfCategory(initialCategoryId);
                if (Button* tab = revealTab(index < 0 ? 0 : index)) highlight(tab);
            }
            downArrow->setVisible(categories.size() > kVisibleTabs);
        }
    }

    if (inFlight) {
        HttpClient::cancel(inFlight);
        forgetRequest();
    }
    inFlight = request.send(
        [this, cacheKey](int code, const std::string& body, ptc::gamecat_list::response* response) {
            // The reference is dropped before the checks, so a failed answer does not leave
            // inFlight pointing to a finished request. On failure the tabs from the preferences
            // stay and the stored copy is not overwritten.
            forgetRequest();
            if (code != 0 || !response || response->ret() != 0) return;
            preferences->setStringForKey(cacheKey.c_str(), body);
            UserProfile::writeSoon();
            onCategoriesResponse(code, body, response);
        },
        10000);
    // Keeps the request object alive for a later cancel; forgetRequest is the matching release.
    if (inFlight) inFlight->retain();
}

// Replaces the tabs and gives each category an empty grid slot with the same index. No grid is
// lost by this, because requests stop once `loaded` is set and slots are filled only after they
// exist.
void GameListLayer::onCategoriesResponse(int, const std::string&, ptc::gamecat_list::response* response) {
    categories = response->categories();
    downArrow->setVisible(categories.size() > kVisibleTabs);
    gridViews.assign(categories.size(), nullptr);
    loaded = true;
    selectedIndex = 0;
    // An empty list still counts as loaded, so it is not asked for again on the next entry.
    if (categories.empty()) return;
    tabList->reloadData();

    if (initialCategoryId == -1) {
        if (Button* first = tabAt(0)) highlight(first);
        showCategory(categories.front().cat_id(), false);
        return;
    }
    const int index = indexOfCategory(initialCategoryId);
    // With an id that the answer lacks, the tabs are shown but no category is opened.
    if (index < 0) return;
    // showCategory copies selectedIndex into shownIndex, so the index has to be in place before
    // the call below.
    shownIndex = index;
    selectedIndex = index;
    if (Button* tab = tabAt(index)) {
        highlight(tab);
        FocusManager::setFocus(tab);
    } else if (Button* revealed = revealTab(index)) {
        highlight(revealed);
    }
    showCategory(initialCategoryId, false);
}

// Gives the row of the first category with this id, or -1.
int GameListLayer::indexOfCategory(int categoryId) const {
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].cat_id() == categoryId) return static_cast<int>(i);
    }
    return -1;
}

Button* GameListLayer::tabAt(ssize_t index) {
    return table_cells::widgetAt<Button>(tabList, index, kTabTag);
}

// Out-of-range rows give null, so the -1 of indexOfCategory can be passed straight in.
Button* GameListLayer::revealTab(ssize_t index) {
    if (index < 0 || static_cast<size_t>(index) >= categories.size()) return nullptr;
    if (Button* tab = tabAt(index)) return tab;
    // Bring the tab's row to the top of the list, or as far as the list goes.
    const float lowest = tabList->minContainerOffset().y;
    // The offset is lowest at the start of the list. With 12 tabs the content is 1020 high in a
    // view of 755, so the range is -265 to 0: row 2 gives -265 + 170 = -95, while row 5 would give
    // 160 and is held at 0.
    const float y = std::min(tabList->maxContainerOffset().y, lowest + static_cast<float>(index) * kTabHeight);
    tabList->setContentOffset(Vec2(0, y), false);
    return tabAt(index);
}

// The pointer is null after the chosen tab's button was reused for another row; the row is then
// found again through the category id, scrolled in and marked.
Button* GameListLayer::revealHighlightedTab() {
    if (highlightedTab) return highlightedTab;
    if (currentCategoryId < 1) return nullptr;
    Button* tab = revealTab(indexOfCategory(currentCategoryId));
    if (tab) highlight(tab);
    return tab;
}

// The old tab loses its colour only if it is another button. Null clears the mark.
void GameListLayer::highlight(Button* tab) {
    if (highlightedTab && highlightedTab != tab) highlightedTab->setTitleColor(kNormalColour);
    highlightedTab = tab;
    if (tab) tab->setTitleColor(kSelectedColour);
}

cocos2d::Size GameListLayer::cellSizeForTable(TableView*) { return Size(240, kTabHeight); }

ssize_t GameListLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(categories.size()); }

TableViewCell* GameListLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made =
        table_cells::cellWith<Button>(table, kTabTag, [] { return TileParts::tabButton(Vec2(240, 42.5f)); });
    TableViewCell* cell = made.first;
    Button* tab = made.second;
    if (index < 0 || static_cast<size_t>(index) >= categories.size()) return cell;
    // A copy, because the click listener keeps it and `categories` may be replaced by the
    // service's answer.
    const ptc::gamecat_entity category = categories[static_cast<size_t>(index)];

    // The name carries the category id as text; onTabFocusChanged reads it back. The listeners
    // below are set anew on each fill, so a recycled button acts for its new row.
    tab->setName(Utils::format("%d", category.cat_id()));
    tab->onFocusChanged = [this, index, tab](Widget*, Widget* gained) { onTabFocusChanged(index, tab, gained); };
    // A touch is cancelled when it turns into a drag of the list, and the tab under the finger
    // should not open then.
    tab->addTouchEventListener([this](cocos2d::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::CANCELED) cancelPendingSwitch();
    });
    tab->addClickEventListener([this, category, index, tab](cocos2d::Ref*) { onTabClicked(category, index, tab); });
    // The focus never leaves the bottom of the list downwards.
    tab->setDownFocusWidget(static_cast<size_t>(index) + 1 == categories.size() ? tab : nullptr);
    if (category.cat_id() == currentCategoryId) {
        highlightedTab = tab;
        tab->setTitleColor(kSelectedColour);
    } else {
        // A recycled button that showed the chosen tab shows another one now.
        if (highlightedTab == tab) highlightedTab = nullptr;
        if (pendingTab == tab) pendingTab = nullptr;
        tab->setTitleColor(kNormalColour);
    }
    tab->setTitleText(category.cat_name());
    // Lets touches through to the table, so a drag that starts on a tab scrolls the list.
    tab->setSwallowTouches(false);
    return cell;
}

// An arrow appears once more than 59 pixels are hidden on its side. With offsets from -265 to 0,
// the up arrow shows above -206 and the down arrow below -59.
void GameListLayer::scrollViewDidScroll(ScrollView* view) {
    if (view != tabList) return;
    const float offset = tabList->getContentOffset().y;
    upArrow->setVisible(offset - 59 > tabList->minContainerOffset().y);
    downArrow->setVisible(tabList->maxContainerOffset().y - 59 > offset);
}

// Makes a category current and shows its grid, creating it on the first visit. The current
// category and ids below 1 change nothing, so repeated calls do not reload.
void GameListLayer::showCategory(int categoryId, bool focusIntoGrid) {
    if (categoryId == currentCategoryId || categoryId < 1) return;
    shownIndex = selectedIndex;
    currentCategoryId = categoryId;
    if (!highlightedTab) highlightedTab = tabAt(0);
    FocusManager::setFocus(highlightedTab);
    // Only the tabs of the last visit so far: the grids come with the answer.
    if (shownIndex < 0 || static_cast<size_t>(shownIndex) >= gridViews.size()) return;
    if (currentGrid) currentGrid->setVisible(false);

    // A reference into the vector, so the grid created below is stored in its slot.
    GameListGridView*& slot = gridViews[static_cast<size_t>(shownIndex)];
    if (!slot) {
        // A tile that takes its pressed look stops the waiting tab switch, so moving from the tabs
        // into the grid within the delay keeps the shown category.
        slot = GameListGridView::create([this](bool) { cancelPendingSwitch(); });
        if (!slot) return;
        slot->setAnchorPoint(Vec2::ZERO);
        slot->setContentSize(Size(1326, 870));
        slot->setPosition(Vec2(496, 112));
        // The layer owns the grid from here on; gridViews holds plain pointers.
        addChild(slot);
        currentGrid = slot;
        slot->loadGameList(categoryId, focusIntoGrid, highlightedTab);
        return;
    }
    // A grid built earlier is only made visible again, with no load from here.
    slot->setVisible(true);
    if (focusIntoGrid) slot->focusTile();
    currentGrid = slot;
}

void GameListLayer::cancelPendingSwitch() { unschedule(kSwitchKey); }

// Runs when the focus leaves as well as when it arrives; only arrival counts. Each arrival
// restarts the delay, so passing five tabs at 0.2 s each opens just the last one.
void GameListLayer::onTabFocusChanged(ssize_t index, Button* tab, Widget* gained) {
    if (gained != tab) return;
    cancelPendingSwitch();
    pendingCategoryId = std::atoi(tab->getName().c_str());
    selectedIndex = static_cast<int>(index);
    pendingTab = tab;
    scheduleOnce([this](float) { switchToPendingCategory(); }, kRestSeconds, kSwitchKey);
    keepTabInList(tab, index);
}

// Moves the list by as much as the focused tab sticks out of the band, within the table's limits.
// A tab whose bottom is at 100 with offset -200 gives 134 - 100 - 200 = -166, so the list rises 34
// pixels.
void GameListLayer::keepTabInList(Button* tab, ssize_t index) {
    const WorldFrame frame = NodeUtils::getWorldFrame(tab);
    const float offset = tabList->getContentOffset().y;
    const float lowest = tabList->minContainerOffset().y;
    const float highest = tabList->maxContainerOffset().y;
    float y = offset;
    if (frame.bottom <= kTabBandLow) {
        y = std::min(highest, static_cast<float>(static_cast<int>(kTabBandLow - frame.bottom + offset)));
    } else if (frame.top >= kTabBandHigh) {
        y = std::max(lowest, static_cast<float>(static_cast<int>(kTabBandHigh - frame.top + offset)));
    } else if (offset == highest && index < kVisibleTabs && categories.size() > kVisibleTabs) {
        // The list shows its end while an early tab has the focus: back to
        // the start.
        y = lowest;
    } else {
        return;
    }
    tabList->setContentOffset(Vec2(0, y), false);
}

// The tab is marked first because showCategory puts the focus on the marked tab.
void GameListLayer::switchToPendingCategory() {
    if (pendingTab) highlight(pendingTab);
    showCategory(pendingCategoryId, false);
}

// A click replaces the waiting switch. Another category opens with the focus going into its grid;
// a click on the current one only moves the focus to the first tile, if that tile is on screen.
void GameListLayer::onTabClicked(const ptc::gamecat_entity& category, ssize_t index, Button* tab) {
    cancelPendingSwitch();
    const int id = category.cat_id();
    if (id != currentCategoryId && id >= 1) {
        selectedIndex = static_cast<int>(index);
        shownIndex = static_cast<int>(index);
        highlight(tab);
        showCategory(id, true);
        return;
    }
    if (!currentGrid) return;
    if (Widget* first = currentGrid->tileAt(0)) FocusManager::setFocus(first);
}

// Pages by the height of the grid view, 870, and ignores other keys and a hidden grid.
void GameListLayer::onControllerKeyUp(cocos2d::Controller*, int keyCode, cocos2d::Event*) {
    if (keyCode != kKeyLT && keyCode != kKeyRT) return;
    if (!currentGrid || !currentGrid->isVisible()) return;
    auto* inner = dynamic_cast<ScrollView*>(currentGrid->getChildByName(GameListGridView::kInnerViewName));
    if (!inner) return;
    const cocos2d::Vec2 offset = inner->getContentOffset();
    const float page = currentGrid->getContentSize().height;
    float y = 0;
    // LT goes towards the start and stops at page minus content height. With content 2000 high the
    // limit is -1130, so from -500 LT stops at -1130 instead of -1370, and RT stops at 0 instead
    // of 370.
    if (keyCode == kKeyLT) {
        y = std::max(offset.y - page, static_cast<float>(static_cast<int>(page - inner->getContentSize().height)));
    } else {
        y = std::min(offset.y + page, 0.0f);
    }
    inner->setContentOffset(Vec2(offset.x, y), true);
}
