/*
 * Requests the last players of a game and shows them in a two-column grid. Entering the scene
 * sends the request; its answer goes through setUserList, which replaces the stored users, asks
 * for their online status and reloads the grid. The table callbacks read their count and contents
 * from that same list, so it has to be replaced before a reload. Pressing an entry opens the
 * user's profile and dismisses the dialog.
 */
#include "detail/GameDetailLastPlayGridView.h"

#include <glog/logging.h>

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/LobbyLink.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailLastPlayDialog.h"
#include "detail/GameDetailLastPlayItem.h"
#include "profile/UserProfileScene.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/ToastManager.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

const Size kViewSize(1017, 513);
const Size kCellSize(GameDetailLastPlayItem::kWidth, GameDetailLastPlayItem::kHeight);
// The list spans y 245 to 758 on screen.
constexpr float kBandLow = 246;
constexpr float kBandHigh = 754;

}  // namespace

GameDetailLastPlayGridView* GameDetailLastPlayGridView::create(GameDetailLastPlayDialog* dialog, int gameId) {
    return createNode<GameDetailLastPlayGridView>(dialog, gameId);
}

bool GameDetailLastPlayGridView::init() {
    if (!Widget::init()) {
        return false;
    }
    ignoreContentAdaptWithSize(false);
    setContentSize(kViewSize);
    grid = detail_widgets::twoColumnGrid(this, kViewSize);
    grid->setClippingToBounds(true);
    grid->setBounceable(false);
    addChild(grid);
    // The user list is still empty here, so this shows a grid without cells until the answer
    // arrives.
    grid->reloadData();
    return true;
}

// Runs each time the view enters a scene, so coming back to it requests the list anew.
void GameDetailLastPlayGridView::onEnter() {
    Widget::onEnter();
    requestLastPlayUsers();
}

void GameDetailLastPlayGridView::requestLastPlayUsers() {
    ptc::getGameLastPlayUserList::request request;
    fillRequestIdentity(request, "GameList", "get_recent_play");
    request.set_gameid(Utils::format("%d", gameId));
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string& body, ptc::getGameLastPlayUserList::response* response) {
            onLastPlayUsersResponse(code, body, response);
        },
        kRequestErrorSilent, nullptr, this);
}

void GameDetailLastPlayGridView::onLastPlayUsersResponse(int code, const std::string&,
                                                         ptc::getGameLastPlayUserList::response* response) {
    // The list keeps what it showed.
    if (code != 0 || !response) return;
    // The server's refusal is shown to the user, while a failed request above ends without a
    // message here. Both leave the list untouched.
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "last players of " << gameId << ": " << response->toJsonString();
    setUserList(response->user_info());
}

void GameDetailLastPlayGridView::setUserList(std::vector<ptc::game_user_entity> list) {
    users = std::move(list);
    std::string text;
    std::vector<int> ids;
    for (const ptc::game_user_entity& user : users) {
        // Builds a comma-separated list without a leading comma: the ids 7 and 9 give "7,9".
        text += (text.empty() ? "" : ",") + std::to_string(user.account_id());
        ids.push_back(user.account_id());
    }
    // Both answers fill the status table and send "update_friend_online_status".
    LobbyLink::queryAccountStatus(ids);
    Utils::requestFriendOnlineStatus(text);
    grid->reloadData();
    Widget* focused = FocusManager::getFocusedWidget();
    // The focus moves to the first entry only if it is nowhere or outside the dialog, so a user
    // already moving about in the dialog is not pulled away. Without a dialog, this view itself is
    // the boundary.
    if (!focused || !NodeUtils::isDescendant(dialog ? static_cast<cocos2d::Node*>(dialog) : this, focused)) {
        if (auto* first = dynamic_cast<Widget*>(detail_widgets::itemAt(grid, 0, kItemTag))) FocusManager::setFocus(first);
    }
}

Size GameDetailLastPlayGridView::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

ssize_t GameDetailLastPlayGridView::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(users.size()); }

TableViewCell* GameDetailLastPlayGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    // A recycled cell already holds its item, found again by its tag; only a cell without one is
    // replaced by a new cell and item.
    GameDetailLastPlayItem* item = cell ? dynamic_cast<GameDetailLastPlayItem*>(cell->getChildByTag(kItemTag)) : nullptr;
    if (!item) {
        cell = CustomTableViewCell::create();
        item = GameDetailLastPlayItem::create();
        item->setAnchorPoint(Vec2::ZERO);
        item->setPosition(Vec2::ZERO);
        item->setTag(kItemTag);
        cell->addChild(item);
    }
    if (index < 0 || static_cast<size_t>(index) >= users.size()) return cell;
    // A copy, because the click handler below keeps it and a later answer may replace the list in
    // the meantime.
    const ptc::game_user_entity user = users[static_cast<size_t>(index)];
    item->setData(user, static_cast<int>(index));

    // The down key does not leave the last row: its entries are the last one
    // and, in a full last row, the one left of it.
    const ssize_t last = static_cast<ssize_t>(users.size()) - 1;
    // With 5 users only index 4 is in the last row, since index 3 is odd and ends the row above.
    // With 6 users it is indexes 4 and 5.
    const bool lastRow = index == last || (index == last - 1 && index % 2 == 0);
    // Rows other than the last reset the link, as a recycled item may have stood in the last row
    // before.
    item->setDownFocusWidget(lastRow ? Widget::INVALIDP : nullptr);
    GridView* view = grid;
    item->onFocusChanged = [item, view](Widget*, Widget* gained) {
        // The callback also runs when the item loses the focus; only gaining it scrolls the grid.
        if (gained == item) detail_widgets::keepItemInGrid(item, view, kBandLow, kBandLow, kBandHigh);
    };
    item->addClickEventListener([this, user](cocos2d::Ref*) { onPressed(user); });
    return cell;
}

void GameDetailLastPlayGridView::onPressed(const ptc::game_user_entity& user) {
    if (UserProfileScene* profile = UserProfileScene::create(user.account_id())) {
        cocos2d::Director::getInstance()->pushScene(profile);
    }
    // Dismissed last, after the user's id has been read: the reference points into the pressed
    // item's own click handler, which belongs to this dialog's content. It is dismissed even if no
    // profile scene could be created.
    if (dialog) dialog->dismiss();
}
