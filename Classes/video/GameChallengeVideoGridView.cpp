/*
 * Loads a stage's videos page by page into one vector and shows them in a grid. onEnter() and
 * scrolling near the end both lead to requestPage(), where the paging cursor decides whether a
 * request goes out; onVideoList() appends the answer, informs the cursor and reloads the grid.
 * Items point at records inside the vector, and the player gets a pointer to the vector itself, so
 * it has to outlive both.
 */
#include "video/GameChallengeVideoGridView.h"

#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "catalogue/KeepInView.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "ui/GridView.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"
#include "video/GameChallengeVideoListItem.h"
#include "video/PlayGameShortVideoScene.h"
#include "video/VideoCellParts.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;

namespace {

constexpr float kWidth = 1880;
constexpr float kHeight = 833;
constexpr float kCellHeight = 215;

// The cells stay between the page's header and its hints: from below, a
// cell comes up 42 above the grid's bottom edge; from above, it comes down
// until its bottom edge stands at 675.
constexpr KeepInView::Band kGridBand{122, 164, 955, 675};

}  // namespace

GameChallengeVideoGridView* GameChallengeVideoGridView::create(std::string type, int stage, std::string stageTitle) {
    return createNode<GameChallengeVideoGridView>(std::move(type), stage, std::move(stageTitle));
}

bool GameChallengeVideoGridView::init() {
    if (!cocos2d::Layer::init()) return false;
    setContentSize(Size(kWidth, kHeight));
    gridView = video_cells::addGrid(this, this, Size(kWidth, kHeight), 2);
    video_cells::addScrollBar(this, gridView, Vec2(1820, 416.5f));
    const video_cells::EmptyTips tips = video_cells::addEmptyTips(this, "gamevideo_challenge_empty", Vec2(960, 435), 430);
    emptyImage = tips.image;
    emptyText = tips.text;
    return true;
}

// Runs again when the player is popped and this scene returns; the requested page is no longer 0
// then, so the first page is not asked for twice.
void GameChallengeVideoGridView::onEnter() {
    cocos2d::Layer::onEnter();
    // The first page is asked for once the ranking is on screen, so that
    // its waiting dialog covers the ranking and not the page below.
    if (paging.requestedPage == 0) requestPage();
}

void GameChallengeVideoGridView::requestPage() {
    // A refused claim sends nothing. The page number is read from the cursor only after the claim
    // has been granted.
    if (!paging.claim()) return;
    ptc::GetChallengeVideoList::request request;
    fillRequestIdentity(request, "video", "compete_video_by_type");
    request.set_type(type);
    request.set_page(paging.requestedPage);
    request.set_rows(kRows);
    request.set_stage(stage);
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::GetChallengeVideoList::response* answer) { onVideoList(code, answer); },
        kRequestErrorToast, nullptr, this);
}

void GameChallengeVideoGridView::onVideoList(int code, ptc::GetChallengeVideoList::response* response) {
    if (code != 0 || !response || response->ret() != 0) return;
    const std::vector<ptc::short_video_entity>& page = response->content().video_list();
    // Only an empty first page means that the stage has no videos; a later empty page just adds
    // nothing. The question is put to the cursor before arrived() tells it of this page.
    if (page.empty() && paging.onFirstPage()) {
        emptyImage->setVisible(true);
        emptyText->setVisible(true);
    }
    if (!videos) videos = std::make_unique<std::vector<ptc::short_video_entity>>();
    // Growing the vector may move its records, and the items hold pointers to them. The reload
    // below must therefore follow before anything reads through an item, as it binds the visible
    // ones anew.
    videos->insert(videos->end(), page.begin(), page.end());
    paging.arrived(page.size(), kRows);

    video_cells::reloadKeepingRows(gridView);
}

ssize_t GameChallengeVideoGridView::numberOfCellsInTableView(TableView*) {
    return videos ? static_cast<ssize_t>(videos->size()) : 0;
}

Size GameChallengeVideoGridView::tableCellSizeForIndex(TableView*, ssize_t) { return Size(900, kCellHeight); }

GameChallengeVideoListItem* GameChallengeVideoGridView::itemAt(ssize_t index) const {
    return video_cells::itemAt<GameChallengeVideoListItem>(gridView, index);
}

TableViewCell* GameChallengeVideoGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    // The item stands in the cell's top right corner.
    // Variables of their own rather than a structured binding: the lambdas
    // below capture them, which C++17 allows only for variables.
    const auto made = video_cells::cellWithItem<GameChallengeVideoListItem>(
        table, [] { return GameChallengeVideoListItem::create(); }, Vec2(1, 1), Vec2(900, kCellHeight));
    auto* cell = made.first;
    auto* item = made.second;
    // An index past the list returns the cell without binding a video to it.
    if (!videos || static_cast<size_t>(index) >= videos->size()) return cell;
    item->setVideo(&(*videos)[static_cast<size_t>(index)], static_cast<int>(index));
    // The listener keeps the vector and a position, not the address of a record: the vector object
    // stays in place while its records may move when a page is added.
    std::vector<ptc::short_video_entity>* list = videos.get();
    const int position = static_cast<int>(index);
    item->addClickEventListener([list, position](cocos2d::Ref*) {
        Utils::quitVRModeBeforeJump([list, position] {
            if (auto* player = PlayGameShortVideoScene::create(list, position, PlayGameShortVideoScene::kCompete)) {
                // Pushing keeps the current scene on the director's stack, and with it this view
                // and the list that the player goes on reading.
                cocos2d::Director::getInstance()->pushScene(player);
            }
        });
    });
    item->onFocusChanged = [this, item](cocos2d::ui::Widget*, cocos2d::ui::Widget* gained) {
        if (gained == item) KeepInView::keepInColumn(item, gridView, kGridBand);
    };
    return cell;
}

void GameChallengeVideoGridView::scrollViewDidScroll(cocos2d::extension::ScrollView* view) {
    // The null test covers scroll calls that come before init() has stored the grid.
    if (!gridView || view != gridView) return;
    // The distance from the end is measured in rows of the grid, hence the cell height.
    if (paging.hasMore && video_cells::nearEnd(gridView, kCellHeight)) requestPage();
}
