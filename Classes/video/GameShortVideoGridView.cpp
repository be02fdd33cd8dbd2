#include "video/GameShortVideoGridView.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventListenerCustom.h"
#include "base/CCScheduler.h"
#include "catalogue/KeepInView.h"
#include "core/CreateNode.h"
#include "core/Global.h"
#include "core/RequestIdentity.h"
#include "core/UiThread.h"
#include "core/Utils.h"
#include "platform/System.h"
#include "ui/AdvertQueue.h"
#include "ui/GridView.h"
#include "video/GameShortVideoListItem.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/VideoCellParts.h"
#include "video/VideoHooks.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

constexpr float kWidth = 1880;
constexpr float kHeight = 833;
constexpr float kCellHeight = 215;
constexpr int kAdvertShown = 5;
constexpr int kAdvertClicked = 6;
// An item the focus moves to below the view comes up until its bottom edge
// stands 42 above the grid's; one above it comes down to a bottom edge at 675.
constexpr KeepInView::Band kGridBand{122, 164, 955, 675};

}  // namespace

GameShortVideoGridView* GameShortVideoGridView::create(std::vector<ptc::short_video_entity>* videos, bool profileMode) {
    return createNode<GameShortVideoGridView>(videos, profileMode);
}

GameShortVideoGridView::GameShortVideoGridView(std::vector<ptc::short_video_entity>* list, bool profile)
    : videos(list),
      profileMode(profile) {
    paging.nextPage = 2;
    paging.hasMore = !profile && list && static_cast<int>(list->size()) >= kRows;
}

GameShortVideoGridView::~GameShortVideoGridView() { alive.end(); }

bool GameShortVideoGridView::init() {
    if (!cocos2d::Layer::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    gridView = video_cells::addGrid(this, this, Size(kWidth, kHeight), 2);
    video_cells::addScrollBar(this, gridView, Vec2(1820, 416.5f));
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        cocos2d::EventListenerCustom::create(kInfoListEvent,
                                             [this](cocos2d::EventCustom*) {
                                                 // Only this grid's own page is merged.
                                                 if (!pageWaiting) return;
                                                 pageWaiting = false;
                                                 const auto living = alive.share();
                                                 ui_thread::post([this, living] {
                                                     if (*living) mergePendingPage();
                                                 });
                                             }),
        this);
    return true;
}

ssize_t GameShortVideoGridView::numberOfCellsInTableView(TableView*) {
    return videos ? static_cast<ssize_t>(videos->size()) : 0;
}

Size GameShortVideoGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(900, kCellHeight); }

GameShortVideoListItem* GameShortVideoGridView::itemAt(ssize_t index) const {
    return video_cells::itemAt<GameShortVideoListItem>(gridView, index);
}

TableViewCell* GameShortVideoGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    const size_t at = static_cast<size_t>(index);
    const ptc::short_video_entity* record = videos && at < videos->size() ? &(*videos)[at] : nullptr;
    // The item stands in the cell's top right corner.
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = video_cells::cellWithItem<GameShortVideoListItem>(
        table, [record] { return GameShortVideoListItem::create(record && record->convert_time() == -2); }, Vec2(1, 1),
        Vec2(900, kCellHeight));
    auto* cell = made.first;
    auto* item = made.second;
    item->setData(record, profileMode);
    item->addTouchEventListener([this](cocos2d::Ref* sender, cocos2d::ui::Widget::TouchEventType type) {
        touch.record(dynamic_cast<cocos2d::ui::Widget*>(sender), type);
    });
    item->addClickEventListener([this, index](cocos2d::Ref*) { onCellClicked(index); });
    item->onFocusChanged = [this, item](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (gained == item) KeepInView::keepInColumn(item, gridView, kGridBand);
    };
    return cell;
}

void GameShortVideoGridView::onCellClicked(ssize_t index) {
    const ptc::touch_entity where = touch.getRecord();
    touch.reset();
    if (!videos || static_cast<size_t>(index) >= videos->size()) return;
    const ptc::short_video_entity& record = (*videos)[static_cast<size_t>(index)];
    auto* director = cocos2d::Director::getInstance();
    if (record.convert_time() == -2) {
        if (auto* arena = madeBy(videoHooks().makeMyArenaVideoScene, record.account_id(), false)) {
            director->pushScene(arena);
        }
    } else if (record.id() > 0) {
        std::vector<ptc::short_video_entity>* list = videos;
        const int position = static_cast<int>(index);
        Utils::quitVRModeBeforeJump([list, position] {
            if (auto* player = PlayGameShortVideoScene::create(list, position, PlayGameShortVideoScene::kShort)) {
                cocos2d::Director::getInstance()->pushScene(player);
            }
        });
    } else {
        Utils::reportAdFlow(kAdvertClicked);
        System::platformStubStringPair(record.title_pic(), where.toJsonString());
    }
}

void GameShortVideoGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    if (!gridView || view != gridView) return;
    if (paging.hasMore && video_cells::nearEnd(gridView, kCellHeight)) loadMore();
}

void GameShortVideoGridView::loadMore() {
    if (!videos || videos->empty() || !paging.claim()) return;
    ptc::GetGameShortVideo::request request;
    fillRequestIdentity(request, "video", "share_video_list_by_game_id");
    request.set_game_id(videos->front().game_id());
    request.set_rows(kRows);
    request.set_page(paging.requestedPage);
    request.set_ver(Global::getVersionCode());
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetGameShortVideo::response* answer) { onPageResponse(code, answer); },
        kRequestErrorToast, nullptr, this);
}

void GameShortVideoGridView::onPageResponse(int code, ptc::GetGameShortVideo::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    pendingPage = response->video_list().by_score();
    const auto& byTime = response->video_list().by_time();
    pendingPage.insert(pendingPage.end(), byTime.begin(), byTime.end());
    paging.arrived(pendingPage.size(), kRows);
    pageWaiting = true;
    getEventDispatcher()->dispatchCustomEvent(kInfoListEvent);
}

void GameShortVideoGridView::mergePendingPage() {
    const std::vector<ptc::short_video_entity> kept = fillVideoAdvertSlots(std::move(pendingPage), kAdvertShown);
    pendingPage.clear();
    if (videos) videos->insert(videos->end(), kept.begin(), kept.end());
    video_cells::reloadKeepingRows(gridView);
}
