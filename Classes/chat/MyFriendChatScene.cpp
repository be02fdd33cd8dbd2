/*
 * Runs a two-part page: a table of tab buttons on the left, one visible content view on the right.
 * Focus and click both record requestedTab and triggerButton and meet in switchTab, which alone
 * moves selectedTab, recolours the titles and swaps the views. The recent chats have a path of
 * their own: collectRecentChats fills recentChats from ChatMessageDialog::chatPartners, at init
 * and when the conversation list changes, and setUsers hands the rows to the view.
 */
#include "chat/MyFriendChatScene.h"

#include <glog/logging.h>

#include <new>

#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatFindFriendLayout.h"
#include "chat/ChatFriendGridView.h"
#include "chat/ChatMessageDialog.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/LobbyLink.h"
#include "core/MyUser.h"
#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "lobby/LobbyState.h"
#include "ui/FocusManager.h"
#include "ui/JoystickTipsWidget.h"
#include "ui/PageHeader.h"
#include "ui/TableCells.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Button;
using cocos2d::ui::Widget;

namespace {

// A key's position is its tab's number, which switchTab, gridOfTab and kAddFriendTab rely on: 0 is
// the recent chats, 4 the friend search, 5 the blacklist. Reordering the keys alone would put
// titles over the wrong views.
const char* const kTabKeys[MyFriendChatScene::kTabCount] = {"last_chat_lab", "my_friend_lab",  "my_flow_lab",
                                                            "my_fans_lab",   "add_friend_lab", "black_list_lab"};
const cocos2d::Color3B kSelectedColour(35, 175, 55);
const cocos2d::Color3B kNormalColour(153, 153, 153);
const Vec2 kContentAt(525, 112);
// A focused widget this far from the left stands in the tab column.
constexpr float kColumnRight = 545;
constexpr int kSceneAction = 160;
constexpr char kSwitchKey[] = "MyFriendChatScene.switchTab";
constexpr char kListChangedKey[] = "MyFriendChatScene.conversationListChanged";

// Content adaptation goes off before the size is set; otherwise the image would take its texture's
// own size.
cocos2d::ui::ImageView* fixedImage(const std::string& file, const Size& size, const Vec2& at,
                                   Widget::TextureResType type = Widget::TextureResType::LOCAL) {
    auto* image = cocos2d::ui::ImageView::create(file, type);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(at);
    return image;
}

} // namespace

MyFriendChatScene* MyFriendChatScene::create(int tab) {
    return createNode<MyFriendChatScene>(tab);
}

bool MyFriendChatScene::init() {
    if (!ZervaScene::init()) return false;
    setBackEnabled(true);
    setColumnReturn([this] { return returnToColumn(); });

    addChild(fixedImage("image/gamelist_cat_tableview_bk.png", Size(460, 1080), Vec2::ZERO));
    addChild(fixedImage("image/gamelist_cat_tableview_righ_line.png", Size(2, 1080), Vec2(460, 0)));

    // The titles must be there before the table is made, as the table asks this scene for its row
    // count and that is tabTitles.size().
    for (const char* key : kTabKeys) tabTitles.push_back(Utils::getString(key));

    tabList = TableView::create(this, Size(460, 799));
    tabList->setDirection(ScrollView::Direction::VERTICAL);
    tabList->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    tabList->setAnchorPoint(Vec2::ZERO);
    tabList->setPosition(Vec2(0, 153.5f));
    tabList->setDelegate(this);
    addChild(tabList);
    tabList->reloadData();

    addChild(page_header::backIcon());
    addChild(page_header::title(Utils::getString("myfriend_scene_title")));

    selectedButton = tabButton(0);
    if (selectedButton) selectedButton->setTitleColor(kSelectedColour);

    // This view is made here and not on a first visit, because loadRecentChats and
    // onConversationListChanged use it without a null check whichever tab is open.
    recentChatsView = ChatFriendGridView::create([this](bool focused) { cancelPendingSwitch(focused); },
                                                 ChatFriendGridView::kRecentChats, selectedButton);
    recentChatsView->setAnchorPoint(Vec2::ZERO);
    recentChatsView->setPosition(kContentAt);
    recentChatsView->setVisible(true);
    addChild(recentChatsView);
    currentContent = recentChatsView;

    // Goes the way of a click, so the tab opens without the delay. For tab 0 onTabClicked returns
    // at once, as selectedTab is already 0 and its view is showing.
    if (Button* initial = tabButton(initialTab)) {
        requestedTab = initialTab;
        onTabClicked(initialTab, initial);
    }

    loadRecentChats();

    // The strip fills the 112 units below the content's origin and swallows touches there, so
    // nothing beneath it gets them. Its z order is one below that of the hints, which take the
    // largest int.
    auto* strip = fixedImage("transparency_img.png", Size(1310, 112), Vec2(534, 0), Widget::TextureResType::PLIST);
    strip->setTouchEnabled(true);
    strip->setSwallowTouches(true);
    addChild(strip, 2147483646);
    auto* hints = JoystickTipsWidget::create();
    for (int key : {1004, 1005, 1016}) hints->addTip(key);
    hints->setAnchorPoint(Vec2(0.5f, 1));
    hints->setPosition(Vec2(960, 90));
    addChild(hints, 2147483647);

    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        // Announced slice by slice under a burst of new senders: the rows
        // are made once a turn.
        cocos2d::EventListenerCustom::create("update_chat_converstation_list",
                                             [this](cocos2d::EventCustom*) {
                                                 NodeUtils::onceNextTurn(this, kListChangedKey,
                                                                         [this] { onConversationListChanged(); });
                                             }),
        this);
    Utils::reportAction(kSceneAction, "");
    return true;
}

// Stops by rows made, not by partners walked: with the user's own account among the first 20 of 30
// partners, 21 ids are returned for 20 rows. recentChats is cleared first, so the rows are rebuilt
// whole.
std::vector<int> MyFriendChatScene::collectRecentChats(Uncached uncached, std::vector<int>* faceless) {
    recentChats.clear();
    std::vector<int> walked;
    for (const ptc::userinfo& partner : ChatMessageDialog::chatPartners) {
        if (recentChats.size() >= static_cast<size_t>(kRecentShown)) break;
        // The user's own account is asked about too, only not shown.
        walked.push_back(partner.id());
        if (partner.id() == MyUser::getAccountId()) continue;
        ptc::userinfo cached = ChatMessageDialog::getCachedUserInfo(partner.id());
        if (faceless && partner.avatar().empty() && cached.avatar().empty()) faceless->push_back(partner.id());
        // An id of 0 or less marks a partner the cache does not know; either fallback keeps his id
        // in the row.
        if (cached.id() <= 0) {
            if (uncached == Uncached::kShowTheListsRecord) {
                cached = partner;
            } else {
                cached = ptc::userinfo();
                cached.set_id(partner.id());
            }
        }
        recentChats.push_back(std::move(cached));
    }
    return walked;
}

void MyFriendChatScene::loadRecentChats() {
    // Only the partners the view shows are read and asked about: the
    // partners of a busy account are thousands.
    const std::vector<int> ids = collectRecentChats(Uncached::kShowTheListsRecord);
    if (!ids.empty()) Utils::requestUsersInfo(ids);
    LobbyLink::queryAccountStatus(ids);
    Utils::requestFriendOnlineStatus(ids);
    recentChatsView->setUsers(recentChats, selectedButton);
}

void MyFriendChatScene::onEnter() {
    ZervaScene::onEnter();
    if (pendingRelationChange.friend_account_id() > 0) {
        // The views see the change as it was; it is applied once.
        ptc::friend_relation_entity change = pendingRelationChange;
        pendingRelationChange = ptc::friend_relation_entity();
        // The event carries a pointer to the local copy, and dispatch runs the listeners before it
        // returns; a listener that needs the change later must copy it.
        getEventDispatcher()->dispatchCustomEvent("user_relation_change_action", &change);
    }
    FocusManager::setFocus(FocusManager::getFocusedWidget());
    ImSystem::ImGetConverstation();
}

void MyFriendChatScene::onExit() {
    // Node timers only pause on exit, so a waiting switch left in place would go on when the scene
    // comes back.
    unschedule(kSwitchKey);
    ZervaScene::onExit();
    pendingRelationChange = ptc::friend_relation_entity();
}

Size MyFriendChatScene::cellSizeForTable(TableView*) { return Size(300, 86); }

ssize_t MyFriendChatScene::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(tabTitles.size()); }

// Cells are reused, so what depends on the index (name, callbacks, colour, title) is set on each
// call, while the maker sets up only the look that all tabs share.
TableViewCell* MyFriendChatScene::tableCellAtIndex(TableView* table, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = table_cells::cellWith<Button>(table, kButtonTag, [] {
        Button* tab = Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
        tab->setScale9Enabled(true);
        tab->ignoreContentAdaptWithSize(false);
        tab->setContentSize(Size(300, 75));
        tab->setAnchorPoint(Vec2(0.5f, 0.5f));
        tab->setPosition(Vec2(230, 25));
        tab->setTitleFontSize(36);
        // A drag over a tab scrolls the column.
        tab->setSwallowTouches(false);
        return tab;
    });
    TableViewCell* cell = made.first;
    Button* button = made.second;
    if (index < 0 || static_cast<size_t>(index) >= tabTitles.size()) return cell;
    const int tab = static_cast<int>(index);
    button->setName(tabTitles[static_cast<size_t>(index)]);
    button->onFocusChanged = [this, tab, button](Widget*, Widget* gained) {
        if (gained == button) onTabFocused(tab, button);
    };
    button->addClickEventListener([this, tab, button](cocos2d::Ref*) { onTabClicked(tab, button); });
    button->setTitleColor(tab == selectedTab ? kSelectedColour : kNormalColour);
    button->setTitleText(tabTitles[static_cast<size_t>(index)]);
    // A rebuilt cell may bring another button for the selected tab; keeping the pointer current
    // lets switchTab grey the right title later.
    if (tab == selectedTab) selectedButton = button;
    return cell;
}

Button* MyFriendChatScene::tabButton(int index) const {
    if (!tabList || index < 0) return nullptr;
    return table_cells::widgetAt<Button>(tabList, index, kButtonTag);
}

ChatFriendGridView* MyFriendChatScene::gridOfTab(int tab) const {
    switch (tab) {
        case 0: return recentChatsView;
        case 1: return friendsView;
        case 2: return followsView;
        case 3: return fansView;
        case 5: return blackListView;
        default: return nullptr;
    }
}

// Each focus restarts the wait: with tab 1 focused at 0 s and tab 2 at 0.5 s, the first timer is
// dropped and only tab 2 opens, at 1.3 s.
void MyFriendChatScene::onTabFocused(int index, Button* button) {
    unschedule(kSwitchKey);
    requestedTab = index;
    triggerButton = button;
    scheduleOnce([this](float dt) { switchTab(dt); }, kSwitchDelay, kSwitchKey);
}

// A timer started by the focus is left running: when it fires, requestedTab equals selectedTab and
// switchTab returns.
void MyFriendChatScene::onTabClicked(int index, Button* button) {
    // The engine focused the tab before the click: the switch waits no more.
    if (index == selectedTab) return;
    requestedTab = index;
    triggerButton = button;
    switchTab(0);
}

void MyFriendChatScene::switchTab(float) {
    if (requestedTab == selectedTab) return;
    // Set before any view is made, since the creation of a grid below passes selectedTab on as its
    // kind.
    selectedTab = requestedTab;
    if (triggerButton) triggerButton->setTitleColor(kSelectedColour);
    if (selectedButton && selectedButton != triggerButton) selectedButton->setTitleColor(kNormalColour);
    selectedButton = triggerButton;
    if (currentContent) currentContent->setVisible(false);

    Widget* shown = nullptr;
    if (selectedTab == kAddFriendTab) {
        if (!findFriendView) {
            findFriendView = ChatFindFriendLayout::create(selectedButton);
            findFriendView->setAnchorPoint(Vec2::ZERO);
            findFriendView->setPosition(kContentAt);
            findFriendView->setVisible(false);
            addChild(findFriendView);
        }
        // Each visit opens on the recommendations.
        findFriendView->setSearchResult({});
        shown = findFriendView;
    } else if (selectedTab == 0) {
        shown = recentChatsView;
    } else {
        // Taking the member's address lets one block make any of the four grids and store it in
        // its own field. Tabs 0 and 4 are handled above, so the last case is tab 5.
        ChatFriendGridView** view = selectedTab == 1   ? &friendsView
                                    : selectedTab == 2 ? &followsView
                                    : selectedTab == 3 ? &fansView
                                                       : &blackListView;
        if (!*view) {
            *view = ChatFriendGridView::create([this](bool focused) { cancelPendingSwitch(focused); }, selectedTab,
                                               selectedButton);
            (*view)->setAnchorPoint(Vec2::ZERO);
            (*view)->setPosition(kContentAt);
            if (selectedTab == 1 || selectedTab == 2) {
                (*view)->setAddFriendCallback([this](cocos2d::Ref* sender) { openAddFriendTab(sender); });
            }
            (*view)->setVisible(false);
            addChild(*view);
        }
        shown = *view;
    }
    shown->setVisible(true);
    currentContent = shown;
}

// The grids call this on their focus reports, and the flag is ignored: once the focus is in a
// view, a late switch would swap that view away from under it.
void MyFriendChatScene::cancelPendingSwitch(bool) { unschedule(kSwitchKey); }

void MyFriendChatScene::openAddFriendTab(cocos2d::Ref*) {
    Button* tab = tabButton(kAddFriendTab);
    if (!tab) return;
    // The focus alone would only start the 0.8 s wait; the click path that follows opens the tab
    // at once.
    FocusManager::setFocus(tab);
    onTabClicked(kAddFriendTab, tab);
}

// False means the focus is already in the column, true that the key was used here. Tab buttons
// start at 80, well left of 545. The views begin at 525, so a widget must stand more than 20
// inside its view to count as content. With nothing focused, the tab gets the focus too.
bool MyFriendChatScene::returnToColumn() {
    Widget* focused = FocusManager::getFocusedWidget();
    if (focused && NodeUtils::getWorldFrame(focused).left <= kColumnRight) return false;
    if (Button* tab = tabButton(selectedTab)) FocusManager::setFocus(tab);
    return true;
}

void MyFriendChatScene::onConversationListChanged() {
    const std::vector<ptc::userinfo>& partners = ChatMessageDialog::chatPartners;
    LOG(INFO) << " MyFriendChatScene::onEnter UPDATE_CHAT_CONVERSTATION_LIST_ACTION"
              << Utils::format("%d  ", static_cast<int>(partners.size()));
    // No partners (a sign-out): the rows stay as they were.
    if (!partners.empty()) {
        std::vector<int> faceless;
        collectRecentChats(Uncached::kShowItsIdOnly, &faceless);
        if (!faceless.empty()) Utils::requestUsersInfo(faceless);
    }
    // The tab is passed on only while it is the open one. On other tabs the view gets null but is
    // still given the rows, so the hidden list keeps up.
    Widget* left = nullptr;
    if (selectedTab == 0) {
        if (Button* first = tabButton(0)) {
            first->setTitleColor(kSelectedColour);
            left = first;
        }
    }
    recentChatsView->setUsers(recentChats, left);
}
