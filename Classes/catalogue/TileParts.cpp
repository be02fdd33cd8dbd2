/*
 * Makes the widgets that the catalogue's tiles and tab columns share, and manages the tiles inside
 * recycled table cells. Most pictures come from one helper that sets stretching, size and place. A
 * cell keeps its tile, and where needed a spacer, as children under fixed tags, and the cell
 * functions find them again by those tags. To fill a cell, a list gets cell and tile together and
 * then writes the game into the tile, since a reused tile still carries its last game.
 */
#include "catalogue/TileParts.h"

#include "catalogue/GameDiscount.h"
#include "catalogue/GameListItemLayout.h"
#include "core/ReddotManager.h"
#include "ui/AnyImageView.h"
#include "ui/UIButton.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace TileParts {

// Adaptation to the picture's size is switched off before the size is set, or the size would not
// hold. Touches are not swallowed, so they also reach the widgets under the picture.
ImageView* stretched(const std::string& picture, Widget::TextureResType kind, const Size& size, const Vec2& anchor,
                     const Vec2& position) {
    ImageView* image = ImageView::create(picture, kind);
    image->setScale9Enabled(true);
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(anchor);
    image->setPosition(position);
    image->setSwallowTouches(false);
    return image;
}

void addTabColumn(cocos2d::Node* parent, float width) {
    parent->addChild(stretched("image/gamelist_cat_tableview_bk.png", Widget::TextureResType::LOCAL,
                               Size(width, 1080), Vec2::ZERO, Vec2::ZERO));
    // The line begins where the background ends: with a width of 300 it covers x 300 to 302.
    parent->addChild(stretched("image/gamelist_cat_tableview_righ_line.png", Widget::TextureResType::LOCAL,
                               Size(2, 1080), Vec2::ZERO, Vec2(width, 0)));
}

cocos2d::ui::Button* tabButton(const Vec2& position) {
    // The normal state has no picture, so the background appears only in the pressed state.
    auto* tab = cocos2d::ui::Button::create("", "cat_select_bk.png", "", Widget::TextureResType::PLIST);
    tab->setTag(kTabButtonTag);
    tab->setTitleFontSize(36);
    tab->setAnchorPoint(Vec2(0.5f, 0.5f));
    tab->setScale9Enabled(true);
    tab->ignoreContentAdaptWithSize(false);
    tab->setContentSize(Size(240, 75));
    tab->setPosition(position);
    tab->setFocusEnabled(true);
    return tab;
}

// The cover takes neither touch nor focus, which leaves both to the tile it lies on.
AnyImageView* cover(const Size& size, const Vec2& position) {
    AnyImageView* view = AnyImageView::create();
    view->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    view->setScale9Enabled(true);
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(size);
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(position);
    view->setTouchEnabled(false);
    view->setFocusEnabled(false);
    view->setSwallowTouches(false);
    return view;
}

// The default picture goes in first, so a reused view does not show the last game's cover while
// the new one loads.
void loadCover(AnyImageView* view, const std::string& address) {
    view->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    view->loadImage(address, nullptr, true);
}

// The anchor is the upper left corner, so topLeft is where the badge begins and it extends right
// and down from there. It stays hidden until a caller shows it.
ImageView* badge(const Vec2& topLeft) {
    ImageView* image = stretched("gameitem_superscript_bk.png", Widget::TextureResType::PLIST, Size(91, 40),
                                 Vec2(0, 1), topLeft);
    image->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    image->setVisible(false);
    return image;
}

cocos2d::ui::Text* whiteText(const std::string& text, float fontSize, const Vec2& anchor, const Vec2& position) {
    cocos2d::ui::Text* label = cocos2d::ui::Text::create(text, "", fontSize);
    label->setTextColor(cocos2d::Color4B::WHITE);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

// A level of 0 or below gives the plain VIP picture. The results are string literals, so the
// pointer stays valid.
const char* vipPicture(int svipLevel) { return svipLevel > 0 ? "svip_icon.png" : "vip_icon.png"; }

// Starts with the plain picture; a tile whose game has an SVIP level has to load the other one
// itself.
ImageView* vipMark(const Size& size, const Vec2& position) {
    ImageView* mark = stretched(vipPicture(0), Widget::TextureResType::PLIST, size, Vec2::ZERO, position);
    mark->setScale9Enabled(false);
    // Turning the slices off brings back the picture's own size: the mark
    // keeps the size of its place, or it runs over the name beside it.
    mark->ignoreContentAdaptWithSize(false);
    mark->setContentSize(size);
    return mark;
}

// A status of 0 means new, and one of the two is enough: 0 and 1 give true, 1 and 1 give false.
bool hasNewSave(int gameId) {
    ReddotManager* dots = ReddotManager::getInstance();
    return dots->getNewGameStatus(gameId) == 0 || dots->getNewSerialStatus(gameId) == 0;
}

// An invisible picture that fills a place in a cell; without focus, the gamepad does not stop on
// it.
cocos2d::Node* makeSpacer(const Size& size) {
    ImageView* spacer = stretched("transparency_img.png", Widget::TextureResType::PLIST, size, Vec2::ZERO, Vec2::ZERO);
    spacer->setFocusEnabled(false);
    spacer->setTag(kSpacerTag);
    return spacer;
}

// Shows exactly one of the two. The cell has to hold both children, as neither lookup is checked
// for null, and gameCell adds no spacer.
void showEnd(cocos2d::extension::TableViewCell* cell, bool end) {
    cell->getChildByTag(kTileTag)->setVisible(!end);
    cell->getChildByTag(kSpacerTag)->setVisible(end);
}

// A cell without a tile is left alone, because the cast of a null child gives null.
void releaseTile(cocos2d::extension::TableViewCell* cell) {
    if (auto* tile = dynamic_cast<Widget*>(cell->getChildByTag(kTileTag))) tile->setHighlighted(false);
}

// Returns a cell that holds a tile, reused if the table has one free and otherwise new. The cell
// owns the tile as its child. tileY counts only when a tile is made; a reused one keeps its place.
std::pair<cocos2d::extension::TableViewCell*, GameListItemLayout*> gameCell(cocos2d::extension::TableView* table,
                                                                            float tileY) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    GameListItemLayout* tile = nullptr;
    if (cell) {
        tile = dynamic_cast<GameListItemLayout*>(cell->getChildByTag(kTileTag));
    } else {
        cell = CustomTableViewCell::create();
    }
    if (!tile) {
        tile = GameListItemLayout::create();
        tile->setTag(kTileTag);
        tile->setAnchorPoint(Vec2::ZERO);
        tile->setPosition(Vec2(0, tileY));
        cell->addChild(tile);
    }
    return {cell, tile};
}

// The table knows only the cells it currently shows, so a valid index that is scrolled out of view
// gives null too.
GameListItemLayout* gameTileAt(cocos2d::extension::TableView* table, ssize_t index) {
    cocos2d::extension::TableViewCell* cell = table->cellAtIndex(index);
    return cell ? dynamic_cast<GameListItemLayout*>(cell->getChildByTag(kTileTag)) : nullptr;
}

// The discount is written after the game and so has the last word on the corner text. Without a
// discount, whatever setGameEntity left there stays.
void showPriced(GameListItemLayout* tile, const ptc::game_entity& game) {
    tile->setGameEntity(game);
    const std::string discount = GameDiscount::labelOf(game.chargepoints());
    if (!discount.empty()) tile->setSuperscriptText(discount);
}

}  // namespace TileParts
