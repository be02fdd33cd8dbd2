/*
 * Fills a grid of friend rows from paged server answers and keeps it sorted as pages and online
 * states arrive. Entering the scene sends the first request through requestPage; onPage appends
 * the answer to friends, sorts and reloads, and scrolling near the end asks for the next page
 * while hasMore holds. The page and requestedPage counters together decide whether a request may
 * go out. The table callbacks read friends by index, so a change to that vector has to be followed
 * by a reload of the grid. The add-friend button under the empty picture and the one in the last
 * cell both lead to openAddFriend.
 */
#include "chat/ChatMessageDialogFriendGridview.h"

#include <glog/logging.h>

#include <algorithm>
#include <new>

#include "api/records/calls_social.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "chat/ChatMessageDialog.h"
#include "chat/FriendChatItem.h"
#include "chat/FriendOrder.h"
#include "chat/MyFriendChatScene.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "lobby/GLS.h"
#include "net/HttpClient.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/Dialog.h"
#include "ui/DialogMessage.h"
#include "ui/DismissLater.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/ProcessWidget.h"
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

const Size kPanelSize(1256, 723);
// Where a focused row is kept on screen.
constexpr float kBandLow = 158;
constexpr float kBandHigh = 733;

// The add-friend entry's cell child, beside the (hidden) friend row.
constexpr int kAddEntryTag = 2;
const Size kAddButtonSize(288, 128);

cocos2d::ui::Button* makeAddButton() {
    auto* button = cocos2d::ui::Button::create("button_normal.png", "button_select.png", "button_normal.png",
                                               Widget::TextureResType::PLIST);
    // Nine-slice scaling plus a fixed content size gives the button 288 by 128 whatever the size
    // of its picture.
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(kAddButtonSize);
    button->setTitleFontSize(36);
    button->setTitleColor(cocos2d::Color3B::WHITE);
    return button;
}

// Pushes the friends scene at its add-friend tab.
void pushFindFriends() {
    if (MyFriendChatScene* scene = MyFriendChatScene::create(MyFriendChatScene::kAddFriendTab)) {
        cocos2d::Director::getInstance()->pushScene(scene);
    }
}

} // namespace

ChatMessageDialogFriendGridview* ChatMessageDialogFriendGridview::create(int type, Widget* upWidget,
                                                                         OnSelected onSelected, Dialog* owner) {
    return createNode<ChatMessageDialogFriendGridview>(type, upWidget, std::move(onSelected), owner);
}

ChatMessageDialogFriendGridview::~ChatMessageDialogFriendGridview() {
    // An answer after the panel has gone reaches nobody.
    if (requestInFlight) HttpClient::cancel(requestInFlight);
    releaseRequest();
}

bool ChatMessageDialogFriendGridview::init() {
    if (!Layout::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(kPanelSize);

    grid = addFriendGrid(this, this, this, kPanelSize, 1256);

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyImage->setPosition(Vec2(628, 404));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    // The picture's height places the two parts below it. Its centre is at 404, so with h = 200
    // its lower edge is at 304; the tip's top is then at 299 and the button's top at 259, 40
    // lower.
    const float h = emptyImage->getContentSize().height;

    loading = ProcessWidget::create(1);
    if (loading) {
        loading->setAnchorPoint(Vec2(0.5f, 0.5f));
        loading->setPosition(Vec2(628, 404));
        loading->setVisible(false);
        grid->addChild(loading);
    }

    emptyTip = cocos2d::ui::Text::create(Utils::getString("friend_list_empty_tips"), "", 30);
    emptyTip->setAnchorPoint(Vec2(0.5f, 1));
    emptyTip->setPosition(Vec2(628, 359 - h / 2 + 40));
    emptyTip->setVisible(false);
    addChild(emptyTip);

    addButton = makeAddButton();
    addButton->setAnchorPoint(Vec2(0.5f, 1));
    addButton->setPosition(Vec2(628, 359 - h / 2));
    addButton->setTitleText(Utils::getString("add_friend_lab"));
    addButton->setVisible(false);
    addButton->addClickEventListener([this](cocos2d::Ref*) { openAddFriend(); });
    addChild(addButton);

    // Scene graph priority ties the listener to this node, so the captured this is not called
    // after the node has gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create("update_friend_online_status",
                                             [this](cocos2d::EventCustom*) { onOnlineStatus(); }),
        this);
    return true;
}

void ChatMessageDialogFriendGridview::onEnter() {
    Layout::onEnter();
    // Type 0 loads nothing on entering. A second entry with a list still empty sends nothing
    // either while requestedPage equals page.
    if (friends.empty() && type != 0) requestPage();
}

size_t ChatMessageDialogFriendGridview::focusFirstFriend() {
    if (!friends.empty()) {
        // The first cell may be absent, or hold no friend row; the focus then stays where it is,
        // but the number of friends is returned all the same.
        TableViewCell* cell = grid->cellAtIndex(0);
        if (auto* row = cell ? dynamic_cast<Widget*>(cell->getChildByTag(FriendChatItem::kCellTag)) : nullptr) {
            FocusManager::setFocus(row);
        }
    }
    return friends.size();
}

// Gives back the reference taken by the retain in requestPage. Clearing the pointer makes a second
// call harmless, which the destructor relies on when the answer has already come.
void ChatMessageDialogFriendGridview::releaseRequest() {
    if (!requestInFlight) return;
    requestInFlight->release();
    requestInFlight = nullptr;
}

void ChatMessageDialogFriendGridview::requestPage() {
    // Each page is asked for once: scrolling calls this many times while an answer is awaited. At
    // the start requestedPage is 0 and page is 1, so the first call passes; the next passes only
    // after onPage has raised page.
    if (requestedPage == page) return;
    if (requestInFlight) HttpClient::cancel(requestInFlight);
    releaseRequest();
    requestedPage = page;
    ptc::GetChatFriendList::request request;
    fillRequestIdentity(request, "Friend", "my_friend");
    request.set_type(type);
    // Lists of type 1 and 2 are asked for without rows or page and come as one answer; only higher
    // types are paged.
    if (type > 2) {
        request.set_rows(kPageRows);
        request.set_page(page);
    }
    if (loading) loading->setVisible(true);
    requestInFlight = request.send(
        [this](int code, const std::string&, ptc::GetChatFriendList::response* response) {
            if (code == 0 && response && response->ret() == 0) {
                LOG(INFO) << "chat friend list " << type << ": " << response->toJsonString();
            }
            // Without a response, onPage gets null users and stops there. The users belong to the
            // response, so onPage copies what it keeps.
            onPage(code, response ? &response->content() : nullptr, response ? response->ret() : 0,
                   response ? response->msg() : "");
            releaseRequest();
        },
        HTTP_REQUEST_TIMEOUT);
    // Held so that the pointer stays valid for a later cancel; send may return null, and then
    // there is nothing to hold.
    if (requestInFlight) requestInFlight->retain();
}

void ChatMessageDialogFriendGridview::onPage(int code, const std::vector<ptc::userinfo>* users, int ret,
                                             const std::string& msg) {
    // The loading mark is for the first request only.
    if (loading) {
        loading->removeFromParent();
        loading = nullptr;
    }
    // A failed transfer leaves the list, page and hasMore as they were and shows no message; a
    // refusal by the server, with ret other than 0, shows its text.
    if (code != 0 || !users) return;
    if (ret != 0) {
        ToastManager::showText(msg);
        return;
    }
    // Only an empty first page means an empty list; an empty later page just ends the paging.
    const bool empty = page == 1 && users->empty();
    emptyImage->setVisible(empty);
    emptyTip->setVisible(empty);
    addButton->setVisible(empty && (type == 1 || type == 2));
    if (addButton->isVisible()) {
        // Links the focus both ways, so that the button can be reached from the widget above and
        // left again.
        addButton->setUpFocusWidget(upWidget);
        if (upWidget) upWidget->setDownFocusWidget(addButton);
        addButton->setTitleText(Utils::getString(addEntryKey()));
    }
    // A full page suggests another one: 20 rows keep hasMore true, 7 rows end the paging. A total
    // that is an exact multiple of 20 costs one more request, answered with no rows.
    hasMore = type > 2 && users->size() == static_cast<size_t>(kPageRows);
    for (const ptc::userinfo& user : *users) friends.push_back(FriendChatItem::withOnlineState(user));
    // The lobby says who is signed in; the messaging service alone knows
    // only its own sessions.
    FriendChatItem::askOnlineStates(*users);
    // The whole list is sorted again, so rows of a later page may land among those already shown.
    std::sort(friends.begin(), friends.end(), friend_order::before);

    reloadKeepingPlace(grid, page > 1);
    // Raised only after the reload. A scroll callback during the reload still finds requestedPage
    // equal to page and sends nothing; otherwise the new request's handle would be released by the
    // callback that is still finishing.
    if (hasMore) ++page;
}

void ChatMessageDialogFriendGridview::onOnlineStatus() {
    if (type != 1 && type != 2) return;
    // The states feed the sort order, so they are refreshed in the stored records before sorting,
    // not just in the rows.
    for (ptc::userinfo& user : friends) user = FriendChatItem::withOnlineState(user);
    std::sort(friends.begin(), friends.end(), friend_order::before);
    grid->reloadData();
}

Size ChatMessageDialogFriendGridview::tableCellSizeForIndex(TableView*, ssize_t) {
    return Size(kCellWidth, kCellHeight);
}

cocos2d::ui::Button* ChatMessageDialogFriendGridview::getAddEntryCell() const {
    if (!offersAddEntryCell()) return nullptr;
    // The entry's index equals the number of friends: with 5 friends they fill cells 0 to 4 and
    // the entry is cell 5.
    TableViewCell* cell = grid->cellAtIndex(static_cast<ssize_t>(friends.size()));
    auto* entry = cell ? dynamic_cast<cocos2d::ui::Button*>(cell->getChildByTag(kAddEntryTag)) : nullptr;
    // A reused cell keeps its button hidden while it shows a friend, so finding the child is not
    // enough.
    return entry && entry->isVisible() ? entry : nullptr;
}

bool ChatMessageDialogFriendGridview::offersAddEntryCell() const {
    // An empty list has its own entry under the empty picture.
    return (type == 1 || type == 2) && !friends.empty();
}

const char* ChatMessageDialogFriendGridview::addEntryKey() const {
    return type == 1 ? "add_friend_lab" : "add_acction_lab";
}

ssize_t ChatMessageDialogFriendGridview::numberOfCellsInTableView(TableView*) {
    return static_cast<ssize_t>(friends.size() + (offersAddEntryCell() ? 1 : 0));
}

TableViewCell* ChatMessageDialogFriendGridview::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = nullptr;
    // Also sets cell, which is null until this call and is used right after it.
    FriendChatItem* item = FriendChatItem::rowForCell(table, cell, Vec2(kCellWidth / 2, kCellHeight / 2));
    auto* entry = dynamic_cast<cocos2d::ui::Button*>(cell->getChildByTag(kAddEntryTag));
    const bool isEntry = offersAddEntryCell() && static_cast<size_t>(index) == friends.size();
    // Cells are reused: the same cell may hold a friend now and the entry later.
    item->setVisible(!isEntry);
    if (entry) entry->setVisible(isEntry);
    if (isEntry) {
        if (!entry) {
            entry = makeAddButton();
            entry->setTag(kAddEntryTag);
            entry->setAnchorPoint(Vec2(0.5f, 0.5f));
            entry->setPosition(Vec2(kCellWidth / 2, kCellHeight / 2));
            entry->addClickEventListener([this](cocos2d::Ref*) { openAddFriend(); });
            cell->addChild(entry);
        }
        entry->setTitleText(Utils::getString(addEntryKey()));
        // With two columns, indexes 0 and 1 form the top row and lead up to upWidget. Passing null
        // for the others clears the link a reused cell may still carry.
        entry->setUpFocusWidget(index < 2 ? upWidget : nullptr);
        GridView* view = grid;
        entry->onFocusChanged = [entry, view](Widget*, Widget* gained) {
            if (gained == entry) detail_widgets::keepItemInGrid(entry, view, kBandLow, kBandLow, kBandHigh);
        };
        return cell;
    }
    if (index < 0 || static_cast<size_t>(index) >= friends.size()) return cell;
    // A copy with the current state. The click handler keeps it by value, so it hands over the
    // friend shown in the row even after friends has been sorted again.
    const ptc::userinfo user = FriendChatItem::withOnlineState(friends[static_cast<size_t>(index)]);
    item->setUserInfo(user);
    // Replaces the handler left from the friend this reused row showed before.
    item->addClickEventListener([this, user](cocos2d::Ref*) {
        if (onSelected) onSelected(user);
    });
    GridView* view = grid;
    item->onFocusChanged = [item, view](Widget*, Widget* gained) {
        if (gained == item) detail_widgets::keepItemInGrid(item, view, kBandLow, kBandLow, kBandHigh);
    };
    item->setUpFocusWidget(index < 2 ? upWidget : nullptr);
    return cell;
}

void ChatMessageDialogFriendGridview::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    if (view != grid) return;
    // Asks one line step, 194, ahead of the end. With a maximum offset of 0, an offset of -200
    // gives -6 and sends nothing, while -150 gives 44 and requests the next page.
    if (grid->getContentOffset().y + kLineStep > grid->maxContainerOffset().y && hasMore) requestPage();
}

void ChatMessageDialogFriendGridview::openAddFriend() {
    // In state 0 the friends scene opens at once; in any other state the user is asked first,
    // because going on gives up the running game.
    if (Global::getGameState() == 0) {
        pushFindFriends();
        if (owner) dismissLater(owner);
        return;
    }
    DialogMessage* question = DialogMessage::create(nullptr);
    if (!question) return;
    question->setMessage(Utils::getString("chat_add_friend_tips_by_gameing"));
    question->addButton(Utils::getString("common_cancel"), [question](cocos2d::Ref*) { dismissLater(question); },
                        false);
    // Copied to a local so that the button's handler does not capture this; the panel may be gone
    // by the time the user answers.
    Dialog* ownedBy = owner;
    question->addButton(
        Utils::getString("common_continue"),
        [question, ownedBy](cocos2d::Ref*) {
            // The running game is given up and its screen goes first.
            GLS::getInstance()->abandonGames(true, true);
            // The running scene leaves the stack before the friends scene is pushed, so going back
            // from there does not return to it.
            cocos2d::Director::getInstance()->popScene();
            pushFindFriends();
            if (ownedBy) dismissLater(ownedBy);
            dismissLater(question);
        },
        true);
    question->show();
}
