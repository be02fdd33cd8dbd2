/*
 * Shows a video list that belongs to its creator and appends further pages to it. Scrolling near
 * the end claims the next page, and its answer extends the shared list and reloads the table.
 * Tiles and click handlers get the list pointer and an index, not a reference to a record, because
 * appending can move the records in memory. The list has to outlive the grid; a null list shows as
 * an empty grid.
 */
#include "arena/MyArenaVideoGridView.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "arena/MyArenaVideoListItem.h"
#include "arena/ProcessBattleVideoDialog.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "catalogue/KeepInView.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/UserProfile.h"
#include "core/Utils.h"
#include "ui/GridView.h"
#include "ui/ToastManager.h"
#include "video/PlayGameShortVideoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

constexpr float kWidth = 1880;
constexpr float kHeight = 833;
// Two tiles take 1800 of the 1880 width, which leaves the scroll bar its place at 1820. At 215 a
// row, the height of 833 shows three full rows and most of a fourth.
constexpr float kCellWidth = 900;
constexpr float kCellHeight = 215;
// A tile the focus moves onto at or below the grid's lower edge comes up
// until its bottom stands at 164; one at or above its upper edge comes down
// until its bottom stands at 675.
constexpr KeepInView::Band kTileBand{122, 164, 955, 675};
// The account id of the signed-in user's own page.
constexpr int kOwnAccount = -1;

}  // namespace

namespace my_arena_videos {

ptc::GetUserArenaVideoList::request pageRequest(int page, int accountId) {
    ptc::GetUserArenaVideoList::request request;
    request.set_m("video");
    request.set_a("my_arena_video_list");
    // The device id and login token are the signed-in user's whoever's videos are asked for; only
    // the account id below selects the owner.
    request.set_deviceid(UserProfile::getInstance()->getDeviceId());
    request.set_logintoken(UserProfile::getInstance()->getAccountLoginToken());
    request.set_ver(Global::getVersionCode());
    request.set_row(MyArenaVideoGridView::kRowsPerPage);
    request.set_page(page);
    request.set_account_id(accountId);
    return request;
}

}  // namespace my_arena_videos

MyArenaVideoGridView* MyArenaVideoGridView::create(std::vector<ptc::arena_video_entity>* videos, int accountId) {
    return createNode<MyArenaVideoGridView>(videos, accountId);
}

MyArenaVideoGridView::MyArenaVideoGridView(std::vector<ptc::arena_video_entity>* list, int account)
    : videos(list), accountId(account) {
    // The page loaded the first page itself.
    paging.nextPage = 2;
    // A first page of 10 may have more behind it, while 7 videos end the paging at once. The null
    // test has to come before the size is read.
    paging.hasMore = list && list->size() >= static_cast<size_t>(kRowsPerPage);
}

bool MyArenaVideoGridView::init() {
    if (!cocos2d::Layer::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    table = video_cells::addGrid(this, this, Size(kWidth, kHeight), 2);
    video_cells::addScrollBar(this, table, Vec2(1820, 416.5f));
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kReloadEvent, [this](cocos2d::EventCustom*) { table->reloadData(); }),
        this);
    return true;
}

ssize_t MyArenaVideoGridView::numberOfCellsInTableView(TableView*) {
    return videos ? static_cast<ssize_t>(videos->size()) : 0;
}

Size MyArenaVideoGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(kCellWidth, kCellHeight); }

MyArenaVideoListItem* MyArenaVideoGridView::itemAt(ssize_t index) const {
    return video_cells::itemAt<MyArenaVideoListItem>(table, index);
}

TableViewCell* MyArenaVideoGridView::tableCellAtIndex(TableView* view, ssize_t idx) {
    // The table reuses its cells, so the data, click and focus handlers below are set on every
    // call; a leftover handler would act on the index the tile had before.
    auto [cell, tile] = video_cells::cellWithItem<MyArenaVideoListItem>(
        view, [] { return MyArenaVideoListItem::create(); }, Vec2(1, 1), Vec2(kCellWidth, kCellHeight));
    const int index = static_cast<int>(idx);
    tile->setData(videos, index);
    tile->addClickEventListener([this, index](cocos2d::Ref*) { onItemClicked(index); });
    // A plain pointer for the lambda, since C++17 does not let a lambda capture a structured
    // binding such as `tile`.
    MyArenaVideoListItem* bound = tile;
    tile->onFocusChanged = [this, bound](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        onItemFocusChanged(bound, gained);
    };
    return cell;
}

void MyArenaVideoGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    // `table` is null until `addGrid` returns, so a scroll reported during its setup is ignored.
    if (!table || view != table) return;
    if (paging.hasMore && video_cells::nearEnd(table, kCellHeight)) loadNextPage();
}

void MyArenaVideoGridView::loadNextPage() {
    // Scrolling near the end reports many times in a row; the claim keeps that from asking for the
    // same page over and over. It comes last, so an empty list claims nothing.
    if (!videos || videos->empty() || !paging.claim()) return;
    requestWithWaiting(
        my_arena_videos::pageRequest(paging.requestedPage, accountId),
        [this](int code, const std::string& body, ptc::GetUserArenaVideoList::response* response) {
            onPageResult(code, body, response);
        },
        kRequestErrorToast, nullptr, this);
}

void MyArenaVideoGridView::onPageResult(int code, const std::string&,
                                        ptc::GetUserArenaVideoList::response* response) {
    // A failed page stays claimed: it is not asked for again.
    if (code != 0 || !response || response->ret() != 0 || !videos) return;
    const std::vector<ptc::arena_video_entity>& page = response->result();
    paging.arrived(page.size(), kRowsPerPage);
    // The list grows before the reload, which reads its size: 10 videos and a second page of 4
    // make 14 cells.
    videos->insert(videos->end(), page.begin(), page.end());
    video_cells::reloadKeepingRows(table);
}

void MyArenaVideoGridView::onItemClicked(int index) {
    // The index was fixed when the tile was bound, and the shared list may have become shorter
    // since.
    if (!videos || index < 0 || index >= static_cast<int>(videos->size())) return;
    const ptc::arena_video_entity& video = (*videos)[static_cast<size_t>(index)];
    // Any non-empty status counts as still processing, and such a video opens neither the dialog
    // nor the player.
    if (!video.video_status().empty()) {
        ToastManager::showKey("my_arena_video_processing");
        return;
    }
    // On the user's own page the dialog gets the live list, not a copy, so it works on the same
    // records as this grid.
    if (accountId == kOwnAccount) {
        if (auto* dialog = ProcessBattleVideoDialog::create(videos, index)) dialog->show();
        return;
    }
    // The list and the name are copied so that the jump needs neither this grid nor its list,
    // whenever it runs.
    std::vector<ptc::arena_video_entity> list = *videos;
    const std::string name = video.game_name();
    Utils::quitVRModeBeforeJump([list = std::move(list), index, name] {
        if (auto* player = PlayGameShortVideoScene::create(list, index, name, 1)) {
            cocos2d::Director::getInstance()->pushScene(player);
        }
    });
}

void MyArenaVideoGridView::onItemFocusChanged(cocos2d::ui::Widget* tile, cocos2d::ui::Widget* gained) {
    // Scrolls only when this tile gains the focus; a change to another widget moves nothing.
    if (gained == tile) KeepInView::keepInColumn(tile, table, kTileBand);
}
