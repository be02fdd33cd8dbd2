// Small widget builders the detail, chat and lobby pages share: sheet
// pictures placed by anchor and position, nine-sliced panels and plain texts.
#pragma once

#include <string>

#include "extension/CCTableView.h"
#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

class GridView;

namespace detail_widgets {

// A frame of the sprite sheet at its natural size.
cocos2d::ui::ImageView* sheetPicture(const std::string& frame, const cocos2d::Vec2& anchor,
                                     const cocos2d::Vec2& position);
// A frame of the sprite sheet stretched nine-sliced to the size.
cocos2d::ui::ImageView* sheetPanel(const std::string& frame, const cocos2d::Size& size, const cocos2d::Vec2& anchor,
                                   const cocos2d::Vec2& position);
// A text in the system font.
cocos2d::ui::Text* text(const std::string& content, float fontSize, const cocos2d::Color4B& colour,
                        const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);
// A plain colour block.
cocos2d::ui::Layout* colourBlock(const cocos2d::Color3B& colour, const cocos2d::Size& size,
                                 const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);

// Makes the layout one focusable, touchable button of the size.
void makeButtonLayout(cocos2d::ui::Layout* layout, const cocos2d::Size& size);

// The look of the page's entries: a highlight frame, hidden until the entry
// is pressed or focused, under a dark panel that leaves two points of it
// showing around the edges.
struct FramedPanel {
    cocos2d::ui::ImageView* highlight = nullptr;
    cocos2d::ui::ImageView* background = nullptr;
};
FramedPanel addFramedPanel(cocos2d::ui::Layout* owner, const cocos2d::Size& highlightSize,
                           const cocos2d::Size& backgroundSize);

// Shows the frame in the picture when it is not already shown, so press
// states do not reload a texture on every call.
void showFrame(cocos2d::ui::ImageView* picture, const std::string& frame);

// The content of the page's list dialogs (ranking, last players), 1149 x
// 786: background, title bar and the title's text.
cocos2d::ui::Layout* listDialogContent(const std::string& title);

// The content of the comment dialogs, 1144 x 784, anchored at its centre:
// background and the title bar with its text, centred in the bar.
struct TitledPanel {
    cocos2d::ui::ImageView* panel;
    cocos2d::ui::Text* title;
};
TitledPanel commentDialogContent(const std::string& title);

// A vertical grid filled from the top, two cells to a row, with `owner` as
// its data source and delegate, anchored at its lower left corner.
template <class Owner>
GridView* twoColumnGrid(Owner* owner, const cocos2d::Size& size);
GridView* twoColumnGrid(cocos2d::extension::TableViewDataSource* source,
                        cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size);

template <class Owner>
GridView* twoColumnGrid(Owner* owner, const cocos2d::Size& size) {
    return twoColumnGrid(static_cast<cocos2d::extension::TableViewDataSource*>(owner),
                         static_cast<cocos2d::extension::TableViewDelegate*>(owner), size);
}

// Scrolls the grid, animated, so that the item that took the focus stands
// 30 points inside the grid's band of the screen: an item whose bottom is at
// or below `low` comes up to `lowTarget` + 30, one whose top is at or above
// `high` comes down to `high` - 30. The content never leaves the grid.
void keepItemInGrid(cocos2d::Node* item, cocos2d::extension::ScrollView* grid, float low, float lowTarget,
                    float high);

// The item `table` shows at `index` (the widget of that tag in its cell), or
// null when the cell is not on screen.
cocos2d::Node* itemAt(cocos2d::extension::TableView* table, ssize_t index, int tag);

}  // namespace detail_widgets
