/*
 * Serves as the data source of a two-column table. setRankList stores the players and reloads the
 * table, which asks for the cell count and then for the cells it needs. makeCell builds a cell's
 * widgets once and tags them, and tableCellAtIndex finds them again by tag to fill them, so both
 * must agree on tags and parents. A click on a player opens his profile and may dismiss the owning
 * dialog.
 */
#include "detail/GameDetailRankGridView.h"

#include <algorithm>
#include <new>

#include "core/CreateNode.h"
#include "core/Utils.h"
#include "detail/GameDetailRankDialog.h"
#include "detail/GamedetailRankUserItem.h"
#include "detail/PlayerLine.h"
#include "ui/CustomTableViewCell.h"
#include "ui/DetailWidgets.h"
#include "ui/GridView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::extension::TableView;
using cocos2d::extension::TableViewCell;
using cocos2d::ui::Widget;
using namespace detail_widgets;

namespace {

// Two cells of 508 take 1016 of the 1017 width. Ten places make five rows of 105, 525 in all,
// which is 12 more than the view is high.
const Size kViewSize(1017, 513);
const Size kCellSize(508, 105);
const Size kBackgroundSize(508, 103);
constexpr float kTimeY = 20;
constexpr float kGenderX = 213;
constexpr float kTimeAfterGenderX = 245;
constexpr int kMale = 2;
constexpr int kFemale = 1;

// Built on the first call and then shared, so that makeCell, which builds the player's parts, and
// tableCellAtIndex, which finds them again, go by the same style.
const detail_player::Style& playerStyle() {
    static const detail_player::Style style = [] {
        detail_player::Style s;
        s.avatarCentre = Vec2(100, 50);
        s.left = 145;
        s.lineY = 74;
        s.faithLeftWithoutVip = 161;
        s.vipMarkSize = Size(32, 32);
        s.limits = {320, 320, 320, 320};
        return s;
    }();
    return style;
}

}  // namespace

GameDetailRankGridView* GameDetailRankGridView::create(GameDetailRankDialog* dialog) {
    return createNode<GameDetailRankGridView>(dialog);
}

bool GameDetailRankGridView::init() {
    if (!Widget::init()) {
        return false;
    }
    // Has to be off before the size is set: a widget that adapts to its content does not take the
    // size given to it.
    ignoreContentAdaptWithSize(false);
    setContentSize(kViewSize);
    grid = twoColumnGrid(this, kViewSize);
    grid->setClippingToBounds(true);
    grid->setBounceable(false);
    addChild(grid);
    // The ranking is still empty here, so the table has no cells until setRankList reloads it.
    grid->reloadData();
    return true;
}

void GameDetailRankGridView::setRankList(std::vector<ptc::game_user_entity> list) {
    ranking = std::move(list);
    // The placeholders go into the ranking itself, so the table counts 3 cells rather than 0 and
    // getRankList returns them as well.
    if (ranking.empty()) {
        for (int i = 0; i < kPlaceholderRows; ++i) {
            ptc::game_user_entity placeholder;
            placeholder.set_level(0);
            placeholder.set_vip(0);
            placeholder.set_account_id(-1);
            placeholder.set_nickname(Utils::getString("no_rank_lab"));
            ranking.push_back(placeholder);
        }
    }
    grid->reloadData();
}

Size GameDetailRankGridView::tableCellSizeForIndex(TableView*, ssize_t) { return kCellSize; }

ssize_t GameDetailRankGridView::numberOfCellsInTableView(TableView*) {
    // Caps what is shown, not what is stored: of 25 players 10 get a cell, while the 3
    // placeholders give 3.
    return static_cast<ssize_t>(std::min<size_t>(ranking.size(), kMaxPlaces));
}

TableViewCell* GameDetailRankGridView::makeCell() {
    CustomTableViewCell* cell = CustomTableViewCell::create();
    auto* background = cocos2d::ui::Button::create("", "image/gamelist_item_select.png", "");
    background->setScale9Enabled(true);
    background->ignoreContentAdaptWithSize(false);
    background->setContentSize(kBackgroundSize);
    // Lets the touch through to the table beneath, which needs it for dragging even when it starts
    // on a cell.
    background->setSwallowTouches(false);
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(Vec2(0, 2));
    background->setTag(kBackgroundTag);
    cell->addChild(background);

    detail_player::PlayerLine::build(background, playerStyle());
    cocos2d::ui::ImageView* place = sheetPanel("gamedetail_rank_1.png", Size(41, 40), Vec2::ZERO, Vec2(12, 32));
    place->setTag(kPlaceTag);
    background->addChild(place);
    detail_player::makeLevelBadge(background, Vec2(145, kTimeY))->setTag(kLevelTag);
    cocos2d::ui::ImageView* gender = sheetPicture("boy_icon.png", Vec2::ZERO, Vec2(kGenderX, kTimeY));
    gender->setTag(kGenderTag);
    background->addChild(gender);
    cocos2d::ui::Text* time = text("", 26, cocos2d::Color4B(188, 188, 188, 255), Vec2::ZERO, Vec2(195, kTimeY));
    time->setTag(kTimeTag);
    background->addChild(time);

    cocos2d::ui::ImageView* rowLine = sheetPanel("gamedetail_rank_line.png", Size(508, 2), Vec2::ZERO, Vec2::ZERO);
    rowLine->setTag(kRowLineTag);
    cell->addChild(rowLine);
    cocos2d::ui::ImageView* columnLine =
        sheetPanel("gamedetail_rank_line.png", Size(2, 99), Vec2(0.5f, 0.5f), Vec2(0, 52.5f));
    columnLine->setTag(kColumnLineTag);
    cell->addChild(columnLine);
    return cell;
}

TableViewCell* GameDetailRankGridView::tableCellAtIndex(TableView* table, ssize_t index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = makeCell();
    // Guards the access to the ranking below; the table still gets a cell, only not a filled one.
    if (index < 0 || static_cast<size_t>(index) >= ranking.size()) return cell;
    const ptc::game_user_entity user = ranking[static_cast<size_t>(index)];
    auto* background = static_cast<cocos2d::ui::Button*>(cell->getChildByTag(kBackgroundTag));

    // Even indexes are the left column and odd ones the right, so index 3 is the right-hand cell
    // of the second row. The column line stands at x 0 of its cell; showing it in right-hand cells
    // alone puts one line between the columns.
    const bool rightColumn = index % 2 == 1;
    cell->getChildByTag(kRowLineTag)->setPosition(Vec2(rightColumn ? 0 : 2, 0));
    cell->getChildByTag(kColumnLineTag)->setVisible(rightColumn);

    auto* place = static_cast<cocos2d::ui::ImageView*>(background->getChildByTag(kPlaceTag));
    // Indexes count from 0 and the pictures from 1: index 0 shows gamedetail_rank_1.png, and the
    // cap of ten places ends at gamedetail_rank_10.png.
    showFrame(place, Utils::format("gamedetail_rank_%d.png", static_cast<int>(index) + 1));

    // A player of no known gender shows no icon, as one of gender 0.
    auto* gender = static_cast<cocos2d::ui::ImageView*>(background->getChildByTag(kGenderTag));
    Widget* time = static_cast<Widget*>(background->getChildByTag(kTimeTag));
    const bool genderShown = user.gender() == kMale || user.gender() == kFemale;
    // Set on each fill, both ways, because a recycled cell keeps the state of the player it showed
    // before.
    gender->setVisible(genderShown);
    gender->setPosition(Vec2(kGenderX, kTimeY));
    if (genderShown) showFrame(gender, user.gender() == kMale ? "boy_icon.png" : "game_female.png");
    // Without an icon the play time moves left into its place, from x 245 to 213.
    time->setPosition(Vec2(genderShown ? kTimeAfterGenderX : kGenderX, kTimeY));

    detail_player::showLevel(static_cast<cocos2d::ui::Button*>(background->getChildByTag(kLevelTag)), user.level(),
                             user.vip());
    static_cast<cocos2d::ui::Text*>(time)->setString(GamedetailRankUserItem::playTimeTextOf(user));
    detail_player::PlayerLine::find(background, playerStyle()).fill(detail_player::fromUser(user));
    // Setting the listener replaces the previous one, so a recycled cell opens the player it shows
    // now. The player is captured by value, as setRankList may replace the ranking the index
    // pointed into.
    background->addClickEventListener([this, user](cocos2d::Ref*) { onPressed(user); });
    return cell;
}

void GameDetailRankGridView::onPressed(const ptc::game_user_entity& user) {
    // The profile is tried first; the dialog goes away only if openProfile returns true and stays
    // open otherwise.
    if (GamedetailRankUserItem::openProfile(user.account_id()) && dialog) dialog->dismiss();
}
