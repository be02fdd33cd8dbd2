// What the cells of the video grids (the video centre's and a game detail
// page's) are made of, and the rules they share: the advert corner label,
// the uploader line with its VIP and faith badges, and the thumbs count at
// the bottom right.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "extension/CCTableView.h"

#include "math/CCGeometry.h"
#include "math/Vec2.h"
#include "ui/UILayout.h"
#include "ui/VideoWidgets.h"
#include "ui/WidgetsForward.h"

class GridView;

namespace cocos2d {
class Node;
namespace extension {
class TableViewDataSource;
class TableViewDelegate;
}  // namespace extension
}  // namespace cocos2d

class AnyImageView;
class LabelFadeout;

namespace video_cells {

constexpr const char* kNormalFrame = "image/gamelist_item_normal.png";
constexpr const char* kPressedFrame = "image/gamelist_item_select.png";
constexpr const char* kDefaultCover = "game_title_pic_default.png";
constexpr const char* kThumbsIcon = "gamevideocenter_support_icon.png";
constexpr const char* kCornerPicture = "gameitem_superscript_bk.png";
constexpr int kItemTag = 1;
// The line below the title; the faith badge takes its width from it.
constexpr float kUserLineWidth = 276;

// The widgets both grids' cells hold.
struct Parts {
    cocos2d::ui::ImageView* background = nullptr;
    AnyImageView* cover = nullptr;
    LabelFadeout* title = nullptr;
    cocos2d::ui::Text* cornerText = nullptr;
    cocos2d::ui::ImageView* cornerBackground = nullptr;
    cocos2d::ui::ImageView* userVipIcon = nullptr;
    video_widgets::FaithBadge faith;
    cocos2d::ui::ImageView* thumbsIcon = nullptr;
    LabelFadeout* userLabel = nullptr;
    cocos2d::ui::Text* rightText = nullptr;
};

// A picture nine-sliced to the size, anchored at its lower left corner.
cocos2d::ui::ImageView* stretched(cocos2d::Node* parent, const std::string& picture, bool inSheet,
                                  const cocos2d::Size& size, const cocos2d::Vec2& position);
// A membership badge of the sheet scaled whole to the size: its painted
// letters are larger than the badge here, and nine slices would crush them
// to an empty square.
cocos2d::ui::ImageView* badge(cocos2d::Node* parent, const std::string& picture, const cocos2d::Size& size,
                              const cocos2d::Vec2& position);
// The cover: the sheet's default picture, nine-sliced, taking neither touch
// nor focus.
AnyImageView* cover(cocos2d::Node* parent, const cocos2d::Size& size, const cocos2d::Vec2& position);
LabelFadeout* line(cocos2d::Node* parent, int fontSize, const cocos2d::Color3B& colour, const cocos2d::Size& size,
                   const cocos2d::Vec2& position);
// The corner label at the top right of a 410-wide cell, the uploader's
// badges, the thumbs icon, the user line and the count: the parts below the
// cover that both cells lay out alike.
void addCornerAndLines(cocos2d::Node* cell, Parts& parts);

// The corner background fitted around its text (10 wider and higher).
void fitCorner(const Parts& parts);
// The uploader line of a video: the nickname, yellow after a VIP badge at
// x 35, else white at x 5; the faith badge beside the badge at y 27, and
// once its size is known the nickname after it, that much narrower.
void showUploader(const Parts& parts, const std::string& nickname, int vipLevel, int svipLevel, int faithLevel,
                  const std::string& faithIcon);
// The count at the bottom right with the thumbs icon 5 left of it, in a
// cell `cellWidth` wide; `gap` is the distance from the count's right end
// to the icon's left edge, minus the count's width.
void showThumbs(const Parts& parts, int count, float cellWidth, float gap);

// A vertical grid of the size, filled top down, `columns` cells to a row,
// with `owner` as its data source and delegate; added to `parent` and
// loaded. The scroll bar beside it is 5 wide and as high as the grid.
template <class Owner>
GridView* addGrid(cocos2d::Node* parent, Owner* owner, const cocos2d::Size& size, int columns);
GridView* addGrid(cocos2d::Node* parent, cocos2d::extension::TableViewDataSource* source,
                  cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size, int columns);
template <class Owner>
GridView* addGrid(cocos2d::Node* parent, Owner* owner, const cocos2d::Size& size, int columns) {
    return addGrid(parent, owner, owner, size, columns);
}
void addScrollBar(cocos2d::Node* parent, GridView* grid, const cocos2d::Vec2& position, int zOrder = 0);
// Reloads the grid and keeps it as far from its top as it was, less
// `rowsAbove` points: the rows the user sees stay where they are.
void reloadKeepingRows(GridView* grid, float rowsAbove = 0);

// Where a paged video list stands: the page to ask for next, the page last
// asked for (answered or failed, it is never asked for twice), and whether
// the server may hold more. A page as long as the rows asked for (or
// longer) means more may follow.
struct PageCursor {
    int nextPage = 1;
    int requestedPage = 0;
    bool hasMore = true;

    // Takes the next page for a request; false when it was asked for already.
    bool claim() {
        if (requestedPage == nextPage) return false;
        requestedPage = nextPage;
        return true;
    }
    bool onFirstPage() const { return nextPage == 1; }
    // A page of `count` videos answered a request for `rows`.
    void measure(size_t count, int rows) { hasMore = count >= static_cast<size_t>(rows); }
    // The page is in the list: the next request asks for the one after it.
    void advance() {
        if (hasMore) ++nextPage;
    }
    void arrived(size_t count, int rows) {
        measure(count, rows);
        advance();
    }
};
// Whether the grid is scrolled within `margin` of its end, where the next
// page is asked for.
bool nearEnd(GridView* grid, float margin);

// The item (tag kItemTag) of a cell on screen, or null.
cocos2d::ui::Widget* itemWidgetAt(cocos2d::extension::TableView* table, ssize_t index);
template <class Item>
Item* itemAt(cocos2d::extension::TableView* table, ssize_t index) {
    return dynamic_cast<Item*>(itemWidgetAt(table, index));
}
// An empty cell of the program's lists.
cocos2d::extension::TableViewCell* newCell();
// A dequeued cell with its item, or a new cell holding `make()`'s item at
// the anchor and position.
template <class Item, class Make>
std::pair<cocos2d::extension::TableViewCell*, Item*> cellWithItem(cocos2d::extension::TableView* table, Make make,
                                                                 const cocos2d::Vec2& anchor,
                                                                 const cocos2d::Vec2& position) {
    cocos2d::extension::TableViewCell* cell = table->dequeueCell();
    if (cell) return {cell, static_cast<Item*>(cell->getChildByTag(kItemTag))};
    cell = newCell();
    Item* item = make();
    item->setTag(kItemTag);
    item->setAnchorPoint(anchor);
    item->setPosition(position);
    cell->addChild(item);
    return {cell, item};
}
// A list item of the size that takes the focus and touches and lets a drag
// over it scroll its list.
void makeItem(cocos2d::ui::Layout* item, const cocos2d::Size& size);

// The hidden empty-list picture centred at `centre` and its white 30-point
// text of `textKey` hanging below it (or centred at `textAt` when given).
struct EmptyTips {
    cocos2d::ui::ImageView* image = nullptr;
    cocos2d::ui::Text* text = nullptr;
};
EmptyTips addEmptyTips(cocos2d::Node* parent, const std::string& textKey, const cocos2d::Vec2& centre, float textTop);

// A cell or row that lights its frame up while it has the focus or is
// pressed, and tells its subclass so.
class HighlightLayout : public cocos2d::ui::Layout {
protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    virtual void onHighlightChanged(bool) {}

    // The frame that changes; none until the subclass has built it (the
    // widget's own init runs the press states before that).
    cocos2d::ui::ImageView* highlightFrame = nullptr;
};

}  // namespace video_cells
