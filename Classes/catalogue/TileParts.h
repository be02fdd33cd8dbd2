#pragma once

#include <string>
#include <utility>

#include "extension/CCTableView.h"
#include "ui/CustomTableViewCell.h"
#include "ui/UIWidget.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class GameListItemLayout;
namespace ptc {
class game_entity;
}

// What the catalogue's game tiles are made of: the frame that lights up
// while a tile has the focus, the cover with its default picture, the
// corner badge, the VIP and new-save marks, and the cells of rows that keep a
// spacer at each end.
namespace TileParts {

constexpr const char* kNormalFrame = "image/gamelist_item_normal.png";
constexpr const char* kPressedFrame = "image/gamelist_item_select.png";
constexpr const char* kDefaultCover = "game_title_pic_default.png";
constexpr const char* kNewSaveMark = "new_save_flag_icon.png";
constexpr int kTileTag = 1;
constexpr int kSpacerTag = 2;
constexpr int kTabButtonTag = 2;

// A picture stretched nine-sliced to the size, anchored and placed; it lets
// touches through to the tile.
cocos2d::ui::ImageView* stretched(const std::string& picture, cocos2d::ui::Widget::TextureResType kind,
                                  const cocos2d::Size& size, const cocos2d::Vec2& anchor,
                                  const cocos2d::Vec2& position);
// The cover, anchored at its bottom-left corner: the default picture until
// the game's one is in. It takes neither touch nor focus.
AnyImageView* cover(const cocos2d::Size& size, const cocos2d::Vec2& position);
// The default picture again, then the game's (when it has one).
void loadCover(AnyImageView* cover, const std::string& address);
// The corner badge's background, hanging from its top-left corner; hidden.
cocos2d::ui::ImageView* badge(const cocos2d::Vec2& topLeft);
// The dark column of category tabs along the left edge (width x 1080) with
// its rule on the right.
void addTabColumn(cocos2d::Node* parent, float width);
// A tab of such a column: 240 x 75, centred on the position, its pressed
// picture the selection background, title font size 36; tagged
// kTabButtonTag.
cocos2d::ui::Button* tabButton(const cocos2d::Vec2& position);
cocos2d::ui::Text* whiteText(const std::string& text, float fontSize, const cocos2d::Vec2& anchor,
                             const cocos2d::Vec2& position);
// The membership mark's picture.
const char* vipPicture(int svipLevel);
// The VIP mark of a tile (SVIP's frame once set), bottom-left at the position:
// the whole picture scaled to the size, so its word stays readable (nine
// slices of it would squeeze the word out between its corners).
cocos2d::ui::ImageView* vipMark(const cocos2d::Size& size, const cocos2d::Vec2& position);
// A game or one of its save serials is new to the user (its red dot 0).
bool hasNewSave(int gameId);

// The cell of a row that keeps a spacer at each end: a recycled one, or a
// new one holding a new Tile (tag 1) and a transparent spacer of the size
// (tag 2).
template <class Tile>
std::pair<cocos2d::extension::TableViewCell*, Tile*> rowCell(cocos2d::extension::TableView* table,
                                                             const cocos2d::Size& spacerSize);
cocos2d::Node* makeSpacer(const cocos2d::Size& size);
// Shows the spacer of an end cell, else the tile.
void showEnd(cocos2d::extension::TableViewCell* cell, bool end);
// The cell's tile back in its normal look: the cell left the screen, or the
// finger left it.
void releaseTile(cocos2d::extension::TableViewCell* cell);

// A cell of a grid of game tiles: a recycled one, or a new one with a new
// tile (tag 1) at (0, tileY).
std::pair<cocos2d::extension::TableViewCell*, GameListItemLayout*> gameCell(cocos2d::extension::TableView* table,
                                                                            float tileY);
// The tile of a cell on screen, or null.
GameListItemLayout* gameTileAt(cocos2d::extension::TableView* table, ssize_t index);
// A game of a price list: the record, and its best discount as the badge.
void showPriced(GameListItemLayout* tile, const ptc::game_entity& game);

template <class Tile>
std::pair<cocos2d::extension::TableViewCell*, Tile*> rowCell(cocos2d::extension::TableView* table,
                                                             const cocos2d::Size& spacerSize) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = CustomTableViewCell::create();
        Tile* tile = Tile::create();
        tile->setTag(kTileTag);
        tile->setAnchorPoint(cocos2d::Vec2::ZERO);
        tile->setPosition(cocos2d::Vec2::ZERO);
        cell->addChild(tile);
        cell->addChild(makeSpacer(spacerSize));
    }
    return {cell, static_cast<Tile*>(cell->getChildByTag(kTileTag))};
}

}  // namespace TileParts
