/*
 * Runs the played-games page: init builds two horizontal rows and then asks the service for both
 * lists, whose answers fill the rows and set the first focus. The layer is itself the data source
 * of the upper row, while a RecommendDataSource serves the lower one. Cells are numbered from 1
 * for games, with a spacer at each end, so game i sits at games[i - 1]. Focus on a tile updates
 * the day dots and scrolls the row; a click opens the game.
 */
#include "catalogue/PlayedLayer.h"

#include <algorithm>
#include <new>

#include "api/social/RequestWithWaiting.h"
#include "base/CCDirector.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/KeepInView.h"
#include "catalogue/PlayListItemLayout.h"
#include "catalogue/RecommendDataSource.h"
#include "catalogue/RecommendGameItemLayout.h"
#include "catalogue/TileParts.h"
#include "core/CreateNode.h"
#include "core/RequestIdentity.h"
#include "core/Utils.h"
#include "detail/GameDetailScene.h"
#include "net/HttpClient.h"
#include "net/HttpGet.h"
#include "platform/System.h"
#include "ui/FocusManager.h"
#include "ui/PageHeader.h"
#include "ui/ToastManager.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::ScrollView;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

constexpr int kArcadeCategory = 2;
constexpr int kTimeoutMs = 10000;
// Has to match the tile's own kWidth and kHeight, or the timeline's line would break between
// neighbours.
const Size kTileCell(487, 433);
// The spacer lets the first tile rest at 85, the same left edge KeepInView::keepInRow scrolls to.
const Size kEndCell(85, 433);

TableView* horizontalRow(cocos2d::extension::TableViewDataSource* source,
                         cocos2d::extension::TableViewDelegate* delegate, const Size& size, const Vec2& at) {
    TableView* row = TableView::create(source, size);
    row->setDirection(ScrollView::Direction::HORIZONTAL);
    row->setAnchorPoint(Vec2::ZERO);
    row->setPosition(at);
    row->setDelegate(delegate);
    row->setBounceable(true);
    return row;
}

}  // namespace

// init hands the lower row a raw pointer to this source, so the source has to exist before init
// runs.
PlayedLayer::PlayedLayer() : recommendations(std::make_unique<RecommendDataSource>()) {}

// The request's callback captures this layer, so a request still running is cancelled before its
// reference is given up. A finished one has already cleared likeInFlight.
PlayedLayer::~PlayedLayer() {
    if (likeInFlight) {
        HttpClient::cancel(likeInFlight);
        likeInFlight->release();
        likeInFlight = nullptr;
    }
    // The row goes with the node tree, after the data source it points to.
    if (recommendTable) {
        recommendTable->setDataSource(nullptr);
        recommendTable->setDelegate(nullptr);
    }
}

PlayedLayer* PlayedLayer::create() {
    return createNode<PlayedLayer>();
}

bool PlayedLayer::init() {
    if (!cocos2d::Layer::init()) return false;
    visibleSize = cocos2d::Director::getInstance()->getVisibleSize();

    page_header::add(this, Utils::getString("played_game_lab"));

    playedTable = horizontalRow(this, this, Size(1920, 433), Vec2(0, 458));
    playedTable->setContentOffset(Vec2::ZERO);
    addChild(playedTable);

    emptyImage = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    emptyImage->setAnchorPoint(Vec2(0.5f, 0));
    // The picture stands on 427 and the text hangs from 425, both centred. They stay hidden until
    // an answer shows that the list is empty.
    emptyImage->setPosition(Vec2(visibleSize.width * 0.5f, 427));
    emptyImage->setVisible(false);
    addChild(emptyImage);
    emptyTips = cocos2d::ui::Text::create(Utils::getString("played_list_empty_tips"), "", 30);
    emptyTips->setTextColor(cocos2d::Color4B::WHITE);
    emptyTips->setAnchorPoint(Vec2(0.5f, 1));
    emptyTips->setPosition(Vec2(visibleSize.width * 0.5f, 425));
    emptyTips->setVisible(false);
    addChild(emptyTips);

    recommendTitle = cocos2d::ui::Text::create(Utils::getString("played_maybe_like"), "", 32);
    recommendTitle->setTextColor(cocos2d::Color4B::WHITE);
    recommendTitle->setAnchorPoint(Vec2::ZERO);
    recommendTitle->setPosition(Vec2(87, 369));
    addChild(recommendTitle);
    recommendTable =
        horizontalRow(recommendations.get(), recommendations.get(), Size(1920, 225), Vec2(0, 121));
    addChild(recommendTable);

    page_header::addKeyHints(this, {1004, 1005, 1016});

    // The requests go out last because their answers use the rows, the picture and the text built
    // above.
    requestPlayedList();
    requestRecommendations();
    return true;
}

// A failed call leaves the page as it is, without the empty notice; an answer with a nonzero ret
// shows the service's message.
void PlayedLayer::requestPlayedList() {
    ptc::get_played_list::request request;
    fillRequestIdentity(request, "GameList", "played_games");
    requestWithWaiting(
        request,
        [this](int code, const std::string&, ptc::get_played_list::response* response) {
            if (code != 0 || !response) return;
            if (response->ret() != 0) {
                ToastManager::showText(response->msg());
                return;
            }
            // Tiles keep pointers into this vector, so the row is reloaded in the same callback
            // that replaces it.
            games = response->games();
            emptyImage->setVisible(games.empty());
            emptyTips->setVisible(games.empty());
            playedTable->reloadData();
            // Cell 0 is the spacer, so the first game is at 1.
            if (PlayListItemLayout* first = games.empty() ? nullptr : tileAt(1)) FocusManager::setFocus(first);
        },
        kRequestErrorSilent, this, this);
}

void PlayedLayer::requestRecommendations() {
    fillRequestIdentity(likeRequest, "GameList", "guess_u_like");
    likeInFlight = likeRequest.send(
        [this](int code, const std::string&, ptc::get_like_list::response* response) {
            // Done before the result is looked at, so failures also drop the reference taken after
            // send, and the destructor finds nothing to cancel.
            if (likeInFlight) likeInFlight->release();
            likeInFlight = nullptr;
            if (code != 0 || !response || response->ret() != 0) return;
            recommendations->setGames(response->games());
            recommendTable->reloadData();
            // Nothing played (yet): the first recommendation is where the
            // user starts.
            if (!games.empty()) return;
            // games is also empty while the played list is still on its way; the focus set here
            // then moves to the first played tile when that list arrives. With no recommendations
            // there are two cells and cell 1 is the end spacer, whose hidden tile gets no focus.
            TableViewCell* cell = recommendTable->cellAtIndex(1);
            auto* tile = cell ? dynamic_cast<RecommendGameItemLayout*>(cell->getChildByTag(TileParts::kTileTag))
                              : nullptr;
            if (tile && tile->isVisible()) FocusManager::setFocus(tile);
        },
        kTimeoutMs);
    // Keeps the request object valid for the destructor's cancel for as long as the pointer is
    // stored.
    if (likeInFlight) likeInFlight->retain();
}

Size PlayedLayer::cellSizeForTable(TableView*) { return kTileCell; }

Size PlayedLayer::tableCellSizeForIndex(TableView*, ssize_t index) {
    // With three games the cells run from 0 to 4: 0 and 4 are spacers, 1 to 3 are tiles.
    return index == 0 || index == static_cast<ssize_t>(games.size()) + 1 ? kEndCell : kTileCell;
}

ssize_t PlayedLayer::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(games.size()) + 2; }

PlayListItemLayout* PlayedLayer::tileAt(ssize_t index) {
    TableViewCell* cell = playedTable->cellAtIndex(index);
    return cell ? dynamic_cast<PlayListItemLayout*>(cell->getChildByTag(TileParts::kTileTag)) : nullptr;
}

// Runs again whenever a cell comes back into view, perhaps with a tile that showed another game,
// so it sets the record, date, name and callbacks anew.
TableViewCell* PlayedLayer::tableCellAtIndex(TableView* table, ssize_t index) {
    auto [cell, tile] = TileParts::rowCell<PlayListItemLayout>(table, kEndCell);
    const ssize_t count = static_cast<ssize_t>(games.size());
    const bool end = index <= 0 || index > count;
    TileParts::showEnd(cell, end);
    if (end) return cell;

    // A reference, since the tile stores the address: a local copy would be gone when this method
    // returns.
    const ptc::history_game_entity& game = games[static_cast<size_t>(index - 1)];
    const std::string key = PlayListItemLayout::dayKeyOf(game);
    tile->setData(&game);
    tile->setDateVisible(false);
    tile->setName(key);

    // Games 1 and 2 on one day and 3 on the next store 1 and 3. When cell 1 is built again it
    // matches its stored index and shows the date again; cell 2 finds 1 and stays without one. The
    // search in dayHeads keeps a tile from being listed twice.
    auto first = dayFirstIndex.find(key);
    if (first == dayFirstIndex.end()) {
        dayFirstIndex[key] = index;
        tile->setDateVisible(true);
        if (std::find(dayHeads.begin(), dayHeads.end(), tile) == dayHeads.end()) dayHeads.push_back(tile);
    } else if (first->second == index) {
        tile->setDateVisible(true);
        if (std::find(dayHeads.begin(), dayHeads.end(), tile) == dayHeads.end()) dayHeads.push_back(tile);
    }

    tile->addClickEventListener([this, index](cocos2d::Ref*) { onGameChosen(index); });
    // The key is captured by value because the local string ends with this call, while the
    // callback lives on in the tile.
    tile->setFocusCallback([this, key, table](bool focused, PlayListItemLayout* focusedTile) {
        if (!focused) return;
        onTileFocused(key);
        KeepInView::keepInRow(focusedTile, table, visibleSize.width);
    });

    // Has to follow setDateVisible, which resets the line and decides whether the dot shows. For
    // the second of two games on a 1920 wide screen the line is 1920 - 487 - 25 - 170 = 1238 with
    // a dot, or 1263 without. The extra 25 makes up for the line starting at 0 instead of 24, so
    // both end at nearly the same place.
    if (index == count && games.size() < kStretchBelow) {
        const float extra = tile->getTimelineDot()->isVisible() ? 0 : 25;
        tile->getTimelineLine()->setContentSize(
            Size(visibleSize.width - static_cast<float>(index - 1) * kTileCell.width - 25 - 170 + extra, 3));
    }
    return cell;
}

void PlayedLayer::tableCellUnhighlight(TableView*, TableViewCell* cell) { TileParts::releaseTile(cell); }

void PlayedLayer::tableCellWillRecycle(TableView* table, TableViewCell* cell) { tableCellUnhighlight(table, cell); }

// Compares the name a tile carries now, so one reused for another day follows that day. If it is
// no longer a head, its dot is hidden anyway.
void PlayedLayer::onTileFocused(const std::string& dayKey) {
    // The focused game's day shows the current point, every other day a
    // normal one.
    for (PlayListItemLayout* head : dayHeads) head->setCurrentPoint(head->getName() == dayKey);
}

void PlayedLayer::onGameChosen(ssize_t index) {
    // Spacer positions and indexes past the current list are ignored.
    if (index < 1 || index > static_cast<ssize_t>(games.size())) return;
    const ptc::history_game_entity game = games[static_cast<size_t>(index - 1)];
    if (game.category() == kArcadeCategory) {
        ArcadeStart::showChoice(game.game_id(), this);
        return;
    }
    System::sendAnalyticsEvent("HistoryToGameDetailScene");
    // If no detail page could be created, the user stays on this page.
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}
