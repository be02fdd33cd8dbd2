/*
 * Shows a game's shared videos in a three-column grid that loads further pages as it scrolls. A
 * page travels from requestNextPage to onListAnswer, which parks it in pageVideos and announces
 * it; onInfoListUpdate then posts mergeAdverts, which adds the adverts, appends the result to
 * videos and reloads the grid. The cells and the opened player work on that one list in place.
 * Work that runs later carries a share of the liveness token and checks it before touching the
 * grid.
 */
#include "video/GameDetailVideoGridView.h"

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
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
#include "platform/System.h"
#include "ui/AdvertQueue.h"
#include "ui/FocusManager.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameDetailVideoListItemLayout.h"
#include "video/PlayGameShortVideoScene.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

constexpr int kAdvertClicked = 2;
constexpr int kAdvertShown = 5;
constexpr float kGridWidth = 1284;

}  // namespace

GameDetailVideoGridView* GameDetailVideoGridView::create(Widget* upWidget, Widget* leftWidget, Widget* rightWidget,
                                                         Widget* pageView) {
    return createNode<GameDetailVideoGridView>(upWidget, leftWidget, rightWidget, pageView);
}

// Callbacks still waiting hold a share of this token. After end() they find it false and return
// without using the destroyed grid.
GameDetailVideoGridView::~GameDetailVideoGridView() { alive.end(); }

bool GameDetailVideoGridView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(false);
    setContentSize(Size(kWidth, kHeight));

    gridView = video_cells::addGrid(this, this, Size(kGridWidth, kHeight), 3);
    gridView->setAnchorPoint(Vec2::ZERO);
    gridView->setPosition(Vec2(13, 0));

    const video_cells::EmptyTips tips =
        video_cells::addEmptyTips(this, "gamedeitail_videllist_empty_tips", Vec2(655, 387), 387);
    emptyImage = tips.image;
    emptyImage->ignoreContentAdaptWithSize(false);
    emptyImage->setContentSize(Size(427, 482));
    emptyText = tips.text;
    emptyText->setAnchorPoint(Vec2(0.5f, 0.5f));
    emptyText->setPosition(Vec2(655, 126));

    video_cells::addScrollBar(this, gridView, Vec2(1292, 367), 2);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kInfoListEvent, [this](cocos2d::EventCustom*) { onInfoListUpdate(); }),
        this);
    return true;
}

void GameDetailVideoGridView::requestNextPage(int id) {
    // Scrolling near the end asks again and again, so claim() decides whether a request may go
    // out. When it refuses, the game id stays unchanged too.
    if (!paging.claim()) return;
    gameId = id;
    ptc::GetGameShortVideo::request request;
    fillRequestIdentity(request, "video", "share_video_list_by_game_id");
    request.set_game_id(gameId);
    request.set_rows(kRows);
    request.set_page(paging.requestedPage);
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetGameShortVideo::response* answer) { onListAnswer(code, answer); },
        kRequestErrorToast, nullptr, this);
}

void GameDetailVideoGridView::onListAnswer(int code, ptc::GetGameShortVideo::response* response) {
    // A failed answer leaves the list, the empty tips and the page cursor's count as they were.
    if (code != 0 || !response || response->ret() != 0) return;
    // One page is two lists joined, the videos by score first and those by time after them.
    pageVideos = response->video_list().by_score();
    const auto& byTime = response->video_list().by_time();
    pageVideos.insert(pageVideos.end(), byTime.begin(), byTime.end());
    // The count is taken from the server's videos alone, before the advert merge can change the
    // length of the page.
    paging.measure(pageVideos.size(), kRows);
    if (paging.onFirstPage() && pageVideos.empty()) {
        emptyImage->setVisible(true);
        emptyText->setVisible(true);
        // Down from the video tab no longer enters the empty grid.
        if (upWidget) upWidget->setDownFocusWidget(Widget::INVALIDP);
    }
    paging.advance();
    // The flag has to be set before the dispatch, because the event dispatcher calls its listeners
    // at once and onInfoListUpdate returns when the flag is false.
    pageWaiting = true;
    getEventDispatcher()->dispatchCustomEvent(kInfoListEvent);
}

void GameDetailVideoGridView::onInfoListUpdate() {
    // Another list's announcement finds no page of this grid waiting.
    if (!pageWaiting) return;
    // Cleared before the merge is posted, so a further announcement in the meantime does not merge
    // the same page twice.
    pageWaiting = false;
    const auto living = alive.share();
    // The grid may be destroyed before the posted task runs. The task owns its copy of the token,
    // so it can read that without going through this.
    ui_thread::post([this, living] {
        if (*living) mergeAdverts();
    });
}

void GameDetailVideoGridView::mergeAdverts() {
    const std::vector<ptc::short_video_entity> kept = fillVideoAdvertSlots(std::move(pageVideos), kAdvertShown);
    // A moved-from vector has an unspecified content; clearing it makes it surely empty.
    pageVideos.clear();
    if (!videos) videos = std::make_unique<std::vector<ptc::short_video_entity>>();
    // Appending can move the entries in memory while filled cells still point at the old ones, so
    // the reload must follow directly.
    videos->insert(videos->end(), kept.begin(), kept.end());
    video_cells::reloadKeepingRows(gridView);
}

void GameDetailVideoGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    // Ignores a callback that arrives before init has stored the grid, and one from another scroll
    // view.
    if (!gridView || view != gridView) return;
    if (paging.hasMore && video_cells::nearEnd(gridView, 370)) requestNextPage(gameId);
}

ssize_t GameDetailVideoGridView::numberOfCellsInTableView(TableView*) {
    return videos ? static_cast<ssize_t>(videos->size()) : 0;
}

Size GameDetailVideoGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(424, 344); }

GameDetailVideoListItemLayout* GameDetailVideoGridView::itemAt(ssize_t index) const {
    return video_cells::itemAt<GameDetailVideoListItemLayout>(gridView, index);
}

TableViewCell* GameDetailVideoGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = video_cells::cellWithItem<GameDetailVideoListItemLayout>(
        table, [] { return GameDetailVideoListItemLayout::create(); }, Vec2::ZERO, Vec2(0, 11));
    auto* cell = made.first;
    auto* item = made.second;
    // Up leads to the cell three places earlier, in the same column: from index 7 to index 4. The
    // first row, indices 0 to 2, leads to the widget above the grid.
    if (index < 3) {
        item->setUpFocusWidget(upWidget);
    } else if (GameDetailVideoListItemLayout* above = itemAt(index - 3)) {
        item->setUpFocusWidget(above);
    }
    item->onFocusChanged = [this, item](Widget*, Widget* gained) {
        if (gained == item) scrollCellIntoView(item);
    };
    item->addTouchEventListener([this](cocos2d::Ref* sender, Widget::TouchEventType type) {
        touch.record(dynamic_cast<Widget*>(sender), type);
    });
    // A widget keeps one click callback, so setting it again replaces the old one, and an item
    // used for another row answers with its new index.
    item->addClickEventListener([this, index, item](cocos2d::Ref*) { onCellClicked(index, item); });
    // The item receives a pointer into videos, or null when the index lies past the end of the
    // list.
    item->fill(videos && static_cast<size_t>(index) < videos->size() ? &(*videos)[static_cast<size_t>(index)]
                                                                    : nullptr);
    // The middle cell of the first row leads left too: the detail page's
    // column is reached from anywhere in the first row but its last cell.
    item->setLeftFocusWidget(index == 1 || index % 3 == 0 ? leftWidget : nullptr);
    item->setRightFocusWidget(index % 3 == 2 ? rightWidget : nullptr);
    return cell;
}

void GameDetailVideoGridView::scrollCellIntoView(GameDetailVideoListItemLayout* item) {
    getEventDispatcher()->dispatchCustomEvent(kFocusEvent, static_cast<Widget*>(item));
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const Vec2 offset = gridView->getContentOffset();
    float moved = 0;
    // A cell too low on the screen raises the content. With bottom 50 and offset -600 the new
    // offset is 111 - 50 - 600 + 30 = -509, which lifts the cell by 91 to 141. The grid's largest
    // offset is the limit.
    if (frame.bottom <= 112) {
        moved = std::min(static_cast<float>(static_cast<int>(111 - frame.bottom + offset.y + 30)),
                         gridView->maxContainerOffset().y);
    } else if (frame.top >= 845) {
        // The reverse for a cell too high: top 900 at offset -600 gives 845 - 900 - 600 - 30 =
        // -685, so the cell sinks by 85 to 815, but not past the smallest offset.
        moved = std::max(static_cast<float>(static_cast<int>(845 - frame.top + offset.y - 30)),
                         gridView->minContainerOffset().y);
    } else {
        return;
    }
    gridView->setContentOffset(Vec2(offset.x, moved), true);
}

void GameDetailVideoGridView::onCellClicked(ssize_t index, GameDetailVideoListItemLayout* item) {
    const ptc::touch_entity where = touch.getRecord();
    // A touch released over the page's header or footer opens nothing.
    if (!touch.admitClick()) return;
    if (!videos || static_cast<size_t>(index) >= videos->size()) return;
    const ptc::short_video_entity& entry = (*videos)[static_cast<size_t>(index)];
    // An id of zero or below marks an advert. It is reported and handed to the platform with the
    // touch record, and no player opens.
    if (entry.id() <= 0) {
        Utils::reportAdFlow(kAdvertClicked);
        System::platformStubStringPair(where.toJsonString(), entry.title_pic());
        return;
    }
    FocusManager::setFocus(item);
    getEventDispatcher()->dispatchCustomEvent(kFocusEvent, static_cast<Widget*>(item));
    System::sendAnalyticsEvent("PlayGameVideoWithGameDetail");
    // The player gets the list and a position, not a pointer to the entry: the vector object stays
    // put when later pages are appended, its entries may not.
    std::vector<ptc::short_video_entity>* list = videos.get();
    const int position = static_cast<int>(index);
    const auto living = alive.share();
    Utils::quitVRModeBeforeJump([list, position, living] {
        // The jump may happen after the grid is gone, and the list with it, so the token is
        // checked before the list is used.
        if (!*living) return;
        if (auto* player = PlayGameShortVideoScene::create(list, position, PlayGameShortVideoScene::kShort)) {
            cocos2d::Director::getInstance()->pushScene(player);
        }
    });
}
