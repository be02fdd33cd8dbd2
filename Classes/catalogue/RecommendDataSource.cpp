/*
 * Feeds the recommendations row and handles its clicks. PlayedLayer stores a list through setGames
 * and then reloads the table, which asks here for counts, sizes and cells. Game i of the list is
 * cell i + 1, between two spacers.
 */
#include "catalogue/RecommendDataSource.h"

#include "base/CCDirector.h"
#include "catalogue/ArcadeStart.h"
#include "catalogue/KeepInView.h"
#include "catalogue/RecommendGameItemLayout.h"
#include "catalogue/TileParts.h"
#include "detail/GameDetailScene.h"
#include "platform/System.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;

namespace {

constexpr int kArcadeCategory = 2;
const Size kTileCell(357, 225);
// The tile's 325 wide frame is centred in 357, leaving 16 at each side, so 69 + 16 puts the first
// frame at 85, in line with the timeline above.
const Size kEndCell(69, 225);

}  // namespace

RecommendDataSource::RecommendDataSource() : visibleSize(cocos2d::Director::getInstance()->getVisibleSize()) {}

Size RecommendDataSource::cellSizeForTable(TableView*) { return kTileCell; }

Size RecommendDataSource::tableCellSizeForIndex(TableView*, ssize_t index) {
    // With no games there are two cells, 0 and 1, and both are spacers.
    return index == 0 || index == static_cast<ssize_t>(games.size()) + 1 ? kEndCell : kTileCell;
}

ssize_t RecommendDataSource::numberOfCellsInTableView(TableView*) { return static_cast<ssize_t>(games.size()) + 2; }

TableViewCell* RecommendDataSource::tableCellAtIndex(TableView* table, ssize_t index) {
    auto [cell, tile] = TileParts::rowCell<RecommendGameItemLayout>(table, kEndCell);
    const bool end = index <= 0 || index > static_cast<ssize_t>(games.size());
    TileParts::showEnd(cell, end);
    if (end) return cell;

    // A copy, which the click handler captures in turn, so a click does not depend on the list
    // that setGames may replace.
    const ptc::like_game_entity game = games[static_cast<size_t>(index - 1)];
    tile->setData(game);
    tile->addClickEventListener([this, game](cocos2d::Ref*) { onGameChosen(game); });
    const float width = visibleSize.width;
    tile->setFocusCallback([table, width](bool focused, RecommendGameItemLayout* focusedTile) {
        if (focused) KeepInView::keepInRow(focusedTile, table, width);
    });
    return cell;
}

void RecommendDataSource::onGameChosen(const ptc::like_game_entity& game) {
    if (game.category() == kArcadeCategory) {
        ArcadeStart::showChoice(game.game_id(), nullptr);
        return;
    }
    System::sendAnalyticsEvent("MaybeLikeToGameDetailScene");
    if (GameDetailScene* detail = GameDetailScene::create(game.game_id())) {
        cocos2d::Director::getInstance()->pushScene(detail);
    }
}
