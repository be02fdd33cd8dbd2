/*
 * Shows one of the user's relation lists, chosen by `type`, in a two-column grid that loads
 * further pages while scrolling. requestPage asks for `page`, onPage appends the answer to
 * `friends`, and setFriendList redraws the grid and the empty-list widgets. `requestedPage` stops
 * the same page from being asked for twice, and `listGeneration` lets reload disown answers still
 * on their way. Events keep the list current: online states re-sort it in place, while a relation
 * change that concerns it fetches it again from page 1.
 */
#include "chat/ChatFriendGridView.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>
#include <string>

#include "api/records/calls_social.h"
#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventCustom.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "chat/FriendOrder.h"
#include "core/CreateNode.h"
#include "core/ImSystem.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "lobby/GLSEventData.h"
#include "lobby/LobbyState.h"
#include "profile/UserProfileScene.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/ToastManager.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

const Size kViewSize(1338, 910);
// 40 less than the height of the view, whose top right corner holds the online count.
const Size kGridSize(1338, 870);
// The lobby pushes a relation change as a push of this type.
constexpr int kLobbyPushEvent = 6;
constexpr int kRelationPush = 11;
// Where a focused row is kept on screen.
constexpr float kBandLow = 112;
constexpr float kBandLowTarget = 152;
constexpr float kBandHigh = 962;

// Which list a new relation adds the account to.
int listOfRelation(int relation) {
    // The result is compared with the grid's own `type`; -1 stands for no list.
    switch (relation) {
        case 1: return ChatFriendGridView::kFollows;
        case 2: return ChatFriendGridView::kBlackList;
        case 3: return ChatFriendGridView::kFans;
        case 4: return ChatFriendGridView::kFriends;
        default: return -1;
    }
}

} // namespace

ChatFriendGridView* ChatFriendGridView::create(int type, Widget* leftFocusWidget) {
    // No focus callback here; the row handler checks for that before calling it.
    return create(nullptr, type, leftFocusWidget);
}

ChatFriendGridView* ChatFriendGridView::create(FocusCallback onRowFocused, int type, Widget* leftFocusWidget) {
    return createNode<ChatFriendGridView>(std::move(onRowFocused), type, leftFocusWidget);
}

ChatFriendGridView::~ChatFriendGridView() = default;

bool ChatFriendGridView::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(kViewSize);

    grid = addFriendGrid(this, this, this, kGridSize, 1340);

    onlineLabel = cocos2d::ui::Text::create("", "", 36);
    // Anchored at its top right corner, so a longer count grows to the left and the right edge
    // stays at 1294.
    onlineLabel->setAnchorPoint(Vec2(1, 1));
    onlineLabel->setPosition(Vec2(1294, 908));
    addChild(onlineLabel);

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(Vec2(669, 455));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    // The tips and the button are placed from the image's height, so the image has to be created
    // first. With a height of 200 its bottom edge is at 355, the top of the tips at 350 and the
    // top of the button at 310.
    const float h = emptyImage->getContentSize().height;

    emptyTips = cocos2d::ui::Text::create(Utils::getString("friend_list_empty_tips"), "", 30);
    emptyTips->setAnchorPoint(Vec2(0.5f, 1));
    emptyTips->setPosition(Vec2(669, 450 - h / 2));
    emptyTips->setVisible(false);
    addChild(emptyTips);

    addFriendButton = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                                  Widget::TextureResType::PLIST);
    addFriendButton->setScale9Enabled(true);
    addFriendButton->setAnchorPoint(Vec2(0.5f, 1));
    addFriendButton->setTitleFontSize(36);
    addFriendButton->setPosition(Vec2(669, 450 - h / 2 - 40));
    addFriendButton->setTitleText(Utils::getString("add_friend_lab"));
    addFriendButton->ignoreContentAdaptWithSize(false);
    addFriendButton->setContentSize(Size(288, 128));
    addFriendButton->setTitleColor(cocos2d::Color3B::WHITE);
    addFriendButton->setVisible(false);
    addChild(addFriendButton);

    auto* dispatcher = cocos2d::Director::getInstance()->getEventDispatcher();
    auto listen = [this, dispatcher](const char* name, std::function<void(cocos2d::EventCustom*)> handler) {
        // Tied to this node, the listeners are removed together with it, which is what lets the
        // handlers capture `this`.
        dispatcher->addEventListenerWithSceneGraphPriority(cocos2d::EventListenerCustom::create(name, handler),
                                                           this);
    };
    listen("update_friend_online_status", [this](cocos2d::EventCustom*) { onOnlineStatus(); });
    listen("user_relation_change_action", [this](cocos2d::EventCustom* event) {
        onRelationEvent(static_cast<const ptc::friend_relation_entity*>(event->getUserData()));
    });
    listen("GLS_EventCuscomName", [this](cocos2d::EventCustom* event) {
        auto* data = static_cast<GLSEventData*>(event->getUserData());
        // Other lobby events share this name, so the code is checked before the payload is cast to
        // a push.
        if (!data || data->code != kLobbyPushEvent || !data->data) return;
        const auto* push = static_cast<const Tarnix::GlsPush*>(data->data);
        if (push->type != kRelationPush) return;
        ptc::friend_relation_entity change;
        const bool decoded = change.parse(push->content);
        // A push that cannot be decoded is passed on as null, which onRelationEvent ignores.
        // `change` lives only for this call, so the receiver must not keep the pointer.
        onRelationEvent(decoded ? &change : nullptr);
        // Applied here, so the friends scene does not announce it again;
        // cleared on the next pass, after the lobby glue has kept it.
        ui_thread::post([] { pendingRelationChange = ptc::friend_relation_entity(); });
    });
    return true;
}

void ChatFriendGridView::onEnter() {
    Layout::onEnter();
    // Runs again whenever the grid comes back on stage, for instance after a profile scene is
    // closed; a list that is already filled is not fetched anew.
    if (friends.empty() && type != kRecentChats) requestPage();
}

void ChatFriendGridView::setAddFriendCallback(std::function<void(cocos2d::Ref*)> onClick) {
    // The title depends on the list, so it replaces the one set in init. Until this method is
    // called the button has no click handler.
    addFriendButton->setTitleText(Utils::getString(type == kFriends ? "add_friend_lab" : "add_acction_lab"));
    addFriendButton->addClickEventListener(std::move(onClick));
}

void ChatFriendGridView::requestPage() {
    // Scrolling calls this many times near the end of the list; only the first call for a given
    // page gets through.
    if (requestedPage == page || type == kRecentChats) return;
    requestedPage = page;
    ptc::GetChatFriendList::request request;
    fillRequestIdentity(request, "Friend", "my_friend");
    request.set_type(type);
    // Only types above kFollows are paged; for the others no page or row count is sent, and onPage
    // never expects more.
    if (type > kFollows) {
        request.set_rows(kPageRows);
        request.set_page(page);
    }
    // Held by the request until its answer: a grid that has left the
    // stage by then is not touched.
    const int generation = listGeneration;
    requestWithWaiting(
        request,
        [this, generation](int code, const std::string& body, ptc::GetChatFriendList::response* response) {
            // A reload since the request was sent has raised the generation, so this answer
            // belongs to a dropped list and would add its users a second time.
            if (generation != listGeneration || code != 0 || !response) return;
            if (response->ret() == 0) LOG(INFO) << "friend list " << type << ": " << response->toJsonString();
            onPage(code, body, &response->content(), response->ret(), response->msg());
        },
        kRequestErrorRetry, nullptr, this);
}

void ChatFriendGridView::onPage(int, const std::string&, const std::vector<ptc::userinfo>* users, int ret,
                                const std::string& msg) {
    if (ret != 0) {
        ToastManager::showText(msg);
        return;
    }
    for (const ptc::userinfo& user : *users) ChatMessageDialog::cacheUserInfo(user);
    FriendChatItem::askOnlineStates(*users);

    const size_t received = users->size();
    const bool emptyFirstPage = page == 1 && received == 0;
    emptyImage->setVisible(emptyFirstPage);
    emptyTips->setVisible(emptyFirstPage);
    // A full page is taken as a sign that more may follow. If the list ends exactly on a page
    // boundary, one more request returns 0 users and ends the paging; the empty image stays hidden
    // then, as `page` is no longer 1.
    hasMore = received == static_cast<size_t>(kPageRows) && type > kFollows;
    friends.insert(friends.end(), users->begin(), users->end());
    // Passes a copy, since the method moves its argument into `friends` itself.
    setFriendList(friends, leftFocusWidget);
    // Raised only after setFriendList, which takes page 1 as the first fill. It also means that a
    // scroll callback during the redraw still finds `requestedPage` equal to `page` and sends
    // nothing.
    if (hasMore) ++page;
}

void ChatFriendGridView::setFriendList(std::vector<ptc::userinfo> users, Widget* left) {
    leftFocusWidget = left;
    friends = std::move(users);
    reloadKeepingPlace(grid, page > 1);
    // Later pages only add rows, so the empty-list widgets are settled by the first one.
    if (page == 1) {
        emptyImage->setVisible(friends.empty());
        emptyTips->setVisible(friends.empty());
        // Other lists keep the button hidden, as init left it.
        if (type == kFriends || type == kFollows) {
            addFriendButton->setVisible(emptyImage->isVisible());
            addFriendButton->setLeftFocusWidget(leftFocusWidget);
        }
    }
}

void ChatFriendGridView::onOnlineStatus() {
    if (type != kFriends && type != kFollows) return;
    int online = 0;
    for (ptc::userinfo& user : friends) {
        // The state is written back into the list because the sort below works on these entries.
        // With states 1, 0 and 1 the label gets 2 online out of 3.
        user = FriendChatItem::withOnlineState(user);
        if (user.online() == 1) ++online;
    }
    // `before` must be a strict ordering, false for two equal users, as std::sort requires.
    // Sorting moves users to other indexes, so the grid has to be reloaded after it.
    std::sort(friends.begin(), friends.end(), friend_order::before);
    grid->reloadData();
    onlineLabel->setVisible(!friends.empty());
    onlineLabel->setString(Utils::formatLocalized("chat_current_online_lab", online, static_cast<int>(friends.size())));
}

void ChatFriendGridView::onRelationEvent(const ptc::friend_relation_entity* change) {
    if (!change || change->friend_account_id() <= 0) return;
    const int account = change->friend_account_id();
    const bool listed = std::any_of(friends.begin(), friends.end(),
                                    [account](const ptc::userinfo& user) { return user.id() == account; });
    // A listed account may have to leave or change, and an unlisted one may have to join. If a fan
    // is blacklisted (relation 2), the fans grid reloads because the account is listed, and the
    // blacklist grid because 2 maps to it.
    if (listed || listOfRelation(change->new_relation()) == type) reload();
}

void ChatFriendGridView::reload() {
    // Raised before the new request, which captures the new value, so that only answers to older
    // requests are dropped.
    ++listGeneration;
    page = 1;
    // With 0 here, page 1 passes the check in requestPage even if it was asked for before.
    requestedPage = 0;
    friends.clear();
    requestPage();
}

Size ChatFriendGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(kCellWidth, kCellHeight); }

ssize_t ChatFriendGridView::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(friends.size()); }

TableViewCell* ChatFriendGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = nullptr;
    FriendChatItem* item = FriendChatItem::rowForCell(table, cell, Vec2(kCellWidth / 2, kCellHeight / 2));
    // reload empties `friends` without telling the table, which may then still ask for a row of
    // the old list.
    if (index < 0 || static_cast<size_t>(index) >= friends.size()) return cell;
    const ptc::userinfo user = FriendChatItem::withOnlineState(friends[static_cast<size_t>(index)]);
    item->setLeftFocusWidget(index % 2 == 0 ? leftFocusWidget : nullptr);
    if (type == kBlackList) item->setGray();
    item->setUserInfo(user);
    // `user` is captured by value, so the click still opens the right account after the list has
    // been sorted or replaced.
    item->addClickEventListener([this, user](cocos2d::Ref*) { onRowClicked(user); });
    GridView* view = grid;
    item->onFocusChanged = [this, item, view](Widget*, Widget* gained) {
        if (gained != item) return;
        if (onRowFocused) onRowFocused(true);
        detail_widgets::keepItemInGrid(item, view, kBandLow, kBandLowTarget, kBandHigh);
    };
    return cell;
}

void ChatFriendGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    if (view != grid) return;
    // The offset grows towards its maximum as the list nears its end, so the next page is
    // requested when less than one row height is left. With a maximum of 0, that is any offset
    // above -kCellHeight.
    if (grid->getContentOffset().y + kCellHeight > grid->maxContainerOffset().y && hasMore) requestPage();
}

void ChatFriendGridView::onRowClicked(const ptc::userinfo& user) {
    // The assistant's row opens a chat directly, whereas other accounts lead to their profile.
    if (user.id() == ChatMessageDialog::kChatAssistantId) {
        if (ChatMessageDialog* chat = ChatMessageDialog::create(nullptr, user)) {
            chat->setDismissCallback([](Dialog*) {
                // Asks for the conversations once the chat is dismissed.
                ImSystem::ImGetConverstation();
                return true;
            });
            chat->show();
        }
        return;
    }
    if (UserProfileScene* profile = UserProfileScene::create(user.id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
}
