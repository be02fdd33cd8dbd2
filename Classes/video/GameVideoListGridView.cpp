/*
 * Loads a tab's entries page by page into a growing list, feeds a three-column table from it, and
 * turns a click into a pushed scene, a further request or an advert report. onEnter, or a scroll
 * near the end, starts requestNextPage. onListAnswer then appends the page at once or, on the
 * advert tabs, parks it in pageVideos and announces it, so that a posted mergeAdverts appends it.
 * Both ways keep one order: append, reload, focus, paging.advance. The cells hold pointers into
 * the lists, which is why a reload follows each append.
 */
#include "video/GameVideoListGridView.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "2d/ZervaVirtualScene.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/NodeUtils.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "net/Http.h"
#include "net/HttpClient.h"
#include "ui/AdvertQueue.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/LoadingDialog.h"
#include "ui/PageRegistry.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameChallengeVideoScene.h"
#include "video/GameShortVideoScene.h"
#include "video/GameVideoListItemLayout.h"
#include "video/PlayGameShortVideoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

// The first value goes to fillVideoAdvertSlots when a page is merged, the second to
// Utils::reportAdFlow when an advert cell is clicked.
constexpr int kAdvertShown = 3;
constexpr int kAdvertClicked = 4;
// An item is 410 wide, so 40 of each cell is the gap to the next one. Three cells make 1350, but
// the last gap may be clipped: 2 * 450 + 410 = 1310 still fits the grid's 1325.
constexpr float kCellWidth = 450;
// The grid's cells show between these heights of the screen.
constexpr float kBandBottom = 112;
// scrollCellIntoView brings an item to 156 or 982, which is 44 and 20 inside this band, so an item
// it has just moved no longer counts as outside.
constexpr float kBandTop = 1002;

// Takes a factory's result directly: a null scene is dropped and the current page stays.
void pushScene(cocos2d::ZervaVirtualScene* scene) {
    if (scene) cocos2d::Director::getInstance()->pushScene(scene);
}

}  // namespace

GameVideoListGridView* GameVideoListGridView::create(int tabIndex, std::function<void(bool)> onCellFocus,
                                                     TableView* tabTable, ptc::tab_entity tab) {
    return createNode<GameVideoListGridView>(tabIndex, std::move(onCellFocus), tabTable, std::move(tab));
}

// The tab table is kept as a plain pointer and not retained, so it has to outlive the grid's use
// of it. The tab record is held by value and is not changed afterwards, so a grid keeps one kind
// of cell for life.
GameVideoListGridView::GameVideoListGridView(int index, std::function<void(bool)> focusCallback, TableView* tabs,
                                             ptc::tab_entity shownTab)
    : tabIndex(index), tabTable(tabs), onCellFocus(std::move(focusCallback)), tab(std::move(shownTab)) {}

GameVideoListGridView::~GameVideoListGridView() {
    // Ended first, so that an answer or a posted merge running from here on stops at its check
    // instead of reaching the members released below.
    alive.end();
    if (pendingRequest) {
        HttpClient::cancel(pendingRequest);
        pendingRequest->release();
    }
    // The spinner is a child of this grid and goes with it.
    if (loading) loading->release();
}

bool GameVideoListGridView::init() {
    if (!cocos2d::Layer::init()) return false;

    gridView = video_cells::addGrid(this, this, Size(kWidth, kHeight), 3);
    gridView->setName(kInnerViewName);
    video_cells::addScrollBar(this, gridView, Vec2(1330, 435));


    const video_cells::EmptyTips tips = video_cells::addEmptyTips(this, "gamevideo_list_empty_tips", Vec2(663, 435), 430);
    emptyImage = tips.image;
    emptyText = tips.text;

    // Scene graph priority ties the listener to this node. cocos2d removes it together with the
    // node, so the captured this is not called after the grid is gone.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kInfoListEvent, [this](cocos2d::EventCustom*) { onInfoListUpdate(); }),
        this);
    return true;
}

// A null list means that no page has been stored yet, while an empty one means that an answer came
// without entries. setFocusFirstCell has to be called before the grid enters, because the flag is
// read here.
void GameVideoListGridView::onEnter() {
    cocos2d::Layer::onEnter();
    // Coming back from a page the grid opened keeps what it has loaded.
    if (isArenaTab() ? !arenaVideos : !videos) requestNextPage(focusFirstCell);
}

// These are the tabs whose pages go through mergeAdverts instead of being appended directly by
// onListAnswer.
bool GameVideoListGridView::isVideoTab() const {
    const std::string& type = tab.type();
    return type == "new" || type == "fast" || type == "hot";
}

void GameVideoListGridView::requestNextPage(bool focusFirst) {
    // A page in flight, or one that failed, is never asked for again.
    if (!paging.claim()) return;
    // The wish is kept twice: the answer callback carries it for pages appended directly, and this
    // field keeps it for mergeAdverts, which runs later and without arguments.
    pendingFocusFirst = focusFirst;
    pageWaiting = false;
    // Cleared nowhere else, so one requested page leads to at most one posted merge, however often
    // the event is announced.
    mergePosted = false;

    dropPendingRequest();
    loading = LoadingDialog::create(this, getContentSize());
    if (loading) {
        loading->retain();
        loading->setContentSize(getContentSize());
        loading->show();
    }

    ptc::GetGameShortVideoCenterList::request request;
    fillRequestIdentity(request, "video", "share_video_center");
    request.set_type(tab.type());
    request.set_page(paging.requestedPage);
    request.set_rows(kRows);
    request.set_ver(Global::getVersionCode());
    // The callback holds its own share of the token and tests it before using this, since the
    // answer may arrive after the grid is freed.
    const auto living = alive.share();
    pendingRequest = request.send(
        [this, living, focusFirst](int code, const std::string&, ptc::GetGameShortVideoCenterList::response* answer) {
            if (!*living) return;
            onListAnswer(code, answer, focusFirst);
        },
        HTTP_REQUEST_TIMEOUT);
    if (pendingRequest) pendingRequest->retain();
}

// May be called at any time and repeatedly: both pointers are nulled after their release, so a
// second call or the destructor does not release them again.
void GameVideoListGridView::dropPendingRequest() {
    if (pendingRequest) {
        HttpClient::cancel(pendingRequest);
        pendingRequest->release();
        pendingRequest = nullptr;
    }
    if (loading) {
        if (loading->isShowing()) loading->dismiss();
        loading->release();
        loading = nullptr;
    }
}

void GameVideoListGridView::onListAnswer(int code, ptc::GetGameShortVideoCenterList::response* response,
                                         bool focusFirst) {
    // The transfer has ended: nothing left to cancel.
    if (pendingRequest) {
        pendingRequest->release();
        pendingRequest = nullptr;
    }
    // With the request already cleared above, this only takes the spinner down. It comes before
    // the error checks so that a failed answer removes the spinner too.
    dropPendingRequest();
    if (code != 0 || !response) return;
    // A refusal by the server shows the server's own message. Neither kind of failure reaches
    // paging.advance, and the entries already listed stay as they are.
    if (response->ret() != 0) {
        ToastManager::showText(response->msg());
        return;
    }
    LOG(INFO) << "GameVideoListGridView " << response->toJsonString();

    // The answer's content picks the branch, not the tab. An empty page on a "custom_made" tab
    // therefore goes through the video branch, which is also where the empty tips are switched on.
    if (response->arena_video_list().empty()) {
        pageVideos = response->video_list();
        const bool empty = paging.onFirstPage() && pageVideos.empty();
        emptyImage->setVisible(empty);
        emptyText->setVisible(empty);
        // Measured on the page as the server sent it, before fillVideoAdvertSlots works on it, so
        // that the comparison with the 12 requested rows is not affected by the adverts.
        paging.measure(pageVideos.size(), kRows);
        if (isVideoTab()) {
            // The advert slots are filled on a later frame, when the lists
            // hear that a page waits.
            pageWaiting = true;
            // Custom events are dispatched synchronously, so pageWaiting has to be set before this
            // call or this grid's own listener would ignore the announcement. The return below
            // skips paging.advance, which mergeAdverts does instead.
            getEventDispatcher()->dispatchCustomEvent(kInfoListEvent);
            return;
        }
        if (!videos) videos = std::make_unique<std::vector<ptc::short_video_entity>>();
        videos->insert(videos->end(), pageVideos.begin(), pageVideos.end());
        pageVideos.clear();
        // Growing the vector may move its records in memory, while the shown cells still point at
        // the old places. The reload fills them again from the new ones.
        reloadKeepingOffset();
        focusFirstIfAsked(focusFirst);
    } else {
        const std::vector<ptc::arena_video_entity>& page = response->arena_video_list();
        emptyImage->setVisible(false);
        emptyText->setVisible(false);
        paging.measure(page.size(), kRows);
        if (!arenaVideos) arenaVideos = std::make_unique<std::vector<ptc::arena_video_entity>>();
        arenaVideos->insert(arenaVideos->end(), page.begin(), page.end());
        reloadKeepingOffset();
        focusFirstIfAsked(focusFirst);
    }
    // Comes last because the reload and the focus step above still ask whether this is the first
    // page.
    paging.advance();
}

void GameVideoListGridView::onInfoListUpdate() {
    // Only this grid's own waiting page is merged: an announcement of another
    // list must not move this one's paging on.
    if (!pageWaiting || mergePosted) return;
    mergePosted = true;
    const auto living = alive.share();
    ui_thread::post([this, living] {
        if (*living) mergeAdverts();
    });
}

// Finishes what onListAnswer began for an advert tab. The waiting flag drops first, so later
// announcements pass this grid by until its next page is answered.
void GameVideoListGridView::mergeAdverts() {
    pageWaiting = false;
    const std::vector<ptc::short_video_entity> kept = fillVideoAdvertSlots(std::move(pageVideos), kAdvertShown);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // page uses it.
    pageVideos.clear();
    if (!videos) videos = std::make_unique<std::vector<ptc::short_video_entity>>();
    videos->insert(videos->end(), kept.begin(), kept.end());
    reloadKeepingOffset();
    focusFirstIfAsked(pendingFocusFirst);
    paging.advance();
}

// Has to follow the reload, which builds the cell for index 0. Later pages leave the focus where
// the user has it.
void GameVideoListGridView::focusFirstIfAsked(bool focusFirst) {
    if (!paging.onFirstPage() || !focusFirst) return;
    const bool any = isArenaTab() ? (arenaVideos && !arenaVideos->empty()) : (videos && !videos->empty());
    if (!any) return;
    if (GameVideoListItemLayout* first = itemAt(0)) FocusManager::setFocus(first);
}

void GameVideoListGridView::reloadKeepingOffset() {
    // A later page was asked for within a row of the end: the view keeps
    // that row above its bottom edge.
    video_cells::reloadKeepingRows(gridView, paging.onFirstPage() ? 0 : 369);
    // The rebuilt cell takes its highlight back.
    if (cocos2d::ui::Widget* focused = FocusManager::getFocusedWidget()) FocusManager::setFocus(focused);
}

cocos2d::ui::Widget* GameVideoListGridView::getTabWidget() const {
    // Looked up each time: the tab column rebuilds its cells when a tab is
    // selected, and a cell may then hold another tab's button.
    TableViewCell* cell = tabTable ? tabTable->cellAtIndex(tabIndex) : nullptr;
    return cell ? dynamic_cast<cocos2d::ui::Widget*>(cell->getChildByTag(kTabTag)) : nullptr;
}

ssize_t GameVideoListGridView::numberOfCellsInTableView(TableView*) {
    // arenaVideos is created only together with its first entries, so once it exists it decides
    // the count. The count is of entries, not of rows.
    if (arenaVideos) return static_cast<ssize_t>(arenaVideos->size());
    if (videos) return static_cast<ssize_t>(videos->size());
    return 0;
}

Size GameVideoListGridView::tableCellSizeForIndex(TableView*, ssize_t) {
    const std::string& type = tab.type();
    // These tabs show items that GameVideoListItemLayout::shorten has cut to a height of 317. The
    // others keep the full item height of 369.
    const bool short_ = type == "fight_video" || type == "rayman_challenge" || type == "darksoul_challenge";
    return Size(kCellWidth, short_ ? 330 : 369);
}

GameVideoListItemLayout* GameVideoListGridView::itemAt(ssize_t index) const {
    return video_cells::itemAt<GameVideoListItemLayout>(gridView, index);
}

// The table hands back used cells, so everything that depends on the index is set again here: the
// record, the click handler with its captured index and the focus links. An index beyond the list
// fills the item with two null records.
TableViewCell* GameVideoListGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    ptc::short_video_entity* video = nullptr;
    ptc::arena_video_entity* arena = nullptr;
    const size_t at = static_cast<size_t>(index);
    if (arenaVideos && !arenaVideos->empty()) {
        if (at < arenaVideos->size()) arena = &(*arenaVideos)[at];
    } else if (videos && at < videos->size()) {
        video = &(*videos)[at];
    }

    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = video_cells::cellWithItem<GameVideoListItemLayout>(
        table, [] { return GameVideoListItemLayout::create(); }, Vec2::ZERO, Vec2(0, 40));
    auto* cell = made.first;
    auto* item = made.second;
    item->fill(video, arena, tab);
    item->addTouchEventListener([this](cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type) {
        touch.record(dynamic_cast<cocos2d::ui::Widget*>(sender), type);
    });
    item->addClickEventListener([this, index, item](cocos2d::Ref*) { onCellClicked(index, item); });
    item->setFocusCallback([this](bool focused, GameVideoListItemLayout* shown) { scrollCellIntoView(focused, shown); });

    if (cocos2d::ui::Widget* tabWidget = getTabWidget()) {
        if (index == 0) tabWidget->setRightFocusWidget(item);
        // Only the left column leads to the tab button: indexes 0, 3, 6 and so on. The explicit
        // null matters for a reused cell, which would otherwise keep the link when it goes from
        // index 3 to index 4.
        item->setLeftFocusWidget(index % 3 == 0 ? tabWidget : nullptr);
    }
    return cell;
}

void GameVideoListGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    // gridView is null until init has stored it, so a scroll reported earlier is ignored.
    if (!gridView || view != gridView) return;
    // 370 is just over one full cell, so the next page is asked for when about one row remains.
    // Scrolling repeats this call many times, and paging.claim turns the repeats away.
    if (paging.hasMore && video_cells::nearEnd(gridView, 370)) requestNextPage(false);
}

void GameVideoListGridView::onCellClicked(ssize_t index, GameVideoListItemLayout* item) {
    // A touch released over the page's header or footer opens nothing.
    if (!touch.admitClick()) return;
    // Sent before the type is looked at, so an advert click announces it too. The cast to Widget
    // matters because the event carries a void pointer, and the receiver can only cast back to the
    // exact type that was put in.
    getEventDispatcher()->dispatchCustomEvent(kLeaveEvent, static_cast<cocos2d::ui::Widget*>(item));

    const std::string& type = tab.type();
    const size_t at = static_cast<size_t>(index);
    if (type == "custom_made") {
        if (!arenaVideos || at >= arenaVideos->size()) return;
        const std::string name = (*arenaVideos)[at].video_name();
        pushScene(PlayGameShortVideoScene::create(*arenaVideos, static_cast<int>(index), name, 1));
        return;
    }
    if (!videos || at >= videos->size()) return;
    const ptc::short_video_entity& entry = (*videos)[at];
    if (type == "bygame") {
        requestGameVideos(entry.game_id());
    } else if (type == "fight_video") {
        // 45: the arena videos of the game.
        ptc::action_params_entity params;
        params.set_game_id(entry.game_id());
        openPage(45, PageParams::fromRecord(params));
    } else if (type == "rayman_challenge" || type == "darksoul_challenge") {
        // The stage is stored as text: "3" becomes 3, and text that does not start with a number
        // becomes 0.
        pushScene(GameChallengeVideoScene::create(entry.type(), std::atoi(entry.stage().c_str()), entry.stage_title()));
    } else if (entry.id() <= 0) {
        Utils::reportAdFlow(kAdvertClicked);
    } else {
        // The jump may run later, so it takes the list and a position rather than the entry's
        // reference, which an append could leave dangling. The list belongs to the grid, hence the
        // check of the token before the list is used.
        std::vector<ptc::short_video_entity>* list = videos.get();
        const auto living = alive.share();
        const int position = static_cast<int>(index);
        Utils::quitVRModeBeforeJump([list, living, position] {
            if (*living) pushScene(PlayGameShortVideoScene::create(list, position, 0));
        });
    }
}

// Scrolls just far enough to show a focused item, within the offsets the view allows. With an
// offset of -500, an item whose bottom is at 100 gives -500 - 100 + 156 = -444, so it rises by 56
// to 156. One whose top is at 1010 gives 982 - 1010 - 500 = -528 and sinks by 28 to 982.
void GameVideoListGridView::scrollCellIntoView(bool focused, GameVideoListItemLayout* item) {
    if (!focused || !item) return;
    if (onCellFocus) onCellFocus(true);
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const float y = gridView->getContentOffset().y;
    float moved = 0;
    if (frame.bottom <= kBandBottom) {
        moved = std::min(static_cast<float>(static_cast<int>(y - frame.bottom + 156)), gridView->maxContainerOffset().y);
    } else if (frame.top >= kBandTop) {
        moved = std::max(static_cast<float>(static_cast<int>(982 - frame.top + y)), gridView->minContainerOffset().y);
    } else {
        return;
    }
    gridView->setContentOffset(Vec2(0, moved), true);
}

void GameVideoListGridView::requestGameVideos(int gameId) {
    ptc::GetGameShortVideo::request request;
    fillRequestIdentity(request, "video", "share_video_list_by_game_id");
    request.set_game_id(gameId);
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetGameShortVideo::response* answer) {
            onGameVideosAnswer(code, answer);
        },
        kRequestErrorToast, nullptr, this);
}

// The list is refilled in place because the opened scene works on this member through a pointer.
// Entries by score come first, then those by time, and a video found in both appears twice.
// Entries without a positive id are left out.
void GameVideoListGridView::onGameVideosAnswer(int code, ptc::GetGameShortVideo::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    gameVideos.clear();
    for (const auto* list : {&response->video_list().by_score(), &response->video_list().by_time()}) {
        for (const ptc::short_video_entity& entry : *list) {
            if (entry.id() > 0) gameVideos.push_back(entry);
        }
    }
    pushScene(GameShortVideoScene::create(&gameVideos));
}
