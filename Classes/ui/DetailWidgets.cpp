/*
 * Builds cocos2d UI nodes and returns or attaches them, keeping no state of its own between calls.
 * sheetPicture is the base step: sheetPanel stretches its result, and the framed entries and
 * dialog contents are assembled from panels and texts. Frames are looked up as PLIST sprite
 * frames, so their sheet has to be loaded before a builder runs. The last two functions work on a
 * table already in use: itemAt finds an item's node, and keepItemInGrid scrolls by that node's
 * place on screen.
 */
#include "ui/DetailWidgets.h"

#include <algorithm>

#include "core/NodeUtils.h"
#include "core/Utils.h"
#include "extension/CCTableViewCell.h"
#include "ui/GridView.h"
#include "ui/UILayout.h"

using cocos2d::ui::ImageView;
using cocos2d::ui::Widget;

namespace detail_widgets {

ImageView* sheetPicture(const std::string& frame, const cocos2d::Vec2& anchor, const cocos2d::Vec2& position) {
    auto* picture = ImageView::create(frame, Widget::TextureResType::PLIST);
    picture->setAnchorPoint(anchor);
    picture->setPosition(position);
    return picture;
}

ImageView* sheetPanel(const std::string& frame, const cocos2d::Size& size, const cocos2d::Vec2& anchor,
                      const cocos2d::Vec2& position) {
    ImageView* panel = sheetPicture(frame, anchor, position);
    panel->setScale9Enabled(true);
    // Must be off before the size is set, or the widget goes on taking its size from the texture.
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize(size);
    return panel;
}

cocos2d::ui::Text* text(const std::string& content, float fontSize, const cocos2d::Color4B& colour,
                        const cocos2d::Vec2& anchor, const cocos2d::Vec2& position) {
    auto* label = cocos2d::ui::Text::create(content, "", fontSize);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return label;
}

cocos2d::ui::Layout* colourBlock(const cocos2d::Color3B& colour, const cocos2d::Size& size,
                                 const cocos2d::Vec2& anchor, const cocos2d::Vec2& position) {
    auto* block = cocos2d::ui::Layout::create();
    // A Layout paints no background by default, so the colour shows only once the type is SOLID.
    block->setBackGroundColorType(cocos2d::ui::Layout::BackGroundColorType::SOLID);
    block->setBackGroundColor(colour);
    block->ignoreContentAdaptWithSize(false);
    block->setContentSize(size);
    block->setAnchorPoint(anchor);
    block->setPosition(position);
    return block;
}

void makeButtonLayout(cocos2d::ui::Layout* layout, const cocos2d::Size& size) {
    layout->ignoreContentAdaptWithSize(false);
    layout->setContentSize(size);
    layout->setFocusEnabled(true);
    layout->setTouchEnabled(true);
}

// The owner's children keep both pictures alive; the returned pointers are only for changing them
// later. The background starts at (2, 2), so an even rim needs a highlight 4 larger each way, such
// as 304 x 204 around 300 x 200.
FramedPanel addFramedPanel(cocos2d::ui::Layout* owner, const cocos2d::Size& highlightSize,
                           const cocos2d::Size& backgroundSize) {
    FramedPanel panel;
    panel.highlight = sheetPanel("searchscene_game_press.png", highlightSize, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO);
    panel.highlight->setVisible(false);
    // Added before the background: siblings of equal order draw in the order they were added, so
    // this one lies beneath.
    owner->addChild(panel.highlight);
    panel.background = sheetPanel("diaphaneity_90.png", backgroundSize, cocos2d::Vec2::ZERO, cocos2d::Vec2(2, 2));
    owner->addChild(panel.background);
    return panel;
}

void showFrame(ImageView* picture, const std::string& frame) {
    // A null picture or an empty frame name leaves everything as it is.
    if (picture && !frame.empty() && picture->getFileName() != frame) {
        picture->loadTexture(frame, Widget::TextureResType::PLIST);
    }
}

cocos2d::ui::Layout* listDialogContent(const std::string& title) {
    const cocos2d::Size size(1149, 786);
    auto* content = cocos2d::ui::Layout::create();
    content->ignoreContentAdaptWithSize(false);
    content->setContentSize(size);
    cocos2d::ui::ImageView* panel = sheetPanel("dialog_content_background.png", size, cocos2d::Vec2::ZERO,
                                               cocos2d::Vec2::ZERO);
    panel->setTag(0);
    content->addChild(panel);
    const cocos2d::Size bar(size.width, 77);
    // The bar covers y 683 to 760, leaving 26 of the 786 high panel above it.
    content->addChild(sheetPanel("dialog_title_background.png", bar, cocos2d::Vec2::ZERO, cocos2d::Vec2(0, 683)));
    cocos2d::ui::Text* heading = text(title, 36, cocos2d::Color4B::WHITE, cocos2d::Vec2::ZERO, cocos2d::Vec2(0, 683));
    // The text box takes the bar's full size, because the alignments below centre the title within
    // that box.
    heading->ignoreContentAdaptWithSize(false);
    heading->setContentSize(bar);
    heading->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    heading->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    content->addChild(heading);
    return content;
}

TitledPanel commentDialogContent(const std::string& title) {
    const cocos2d::Size size(1144, 784);
    const cocos2d::Size bar(1100, 77);
    // Measured from the panel's lower left corner, whatever its anchor: 572 is half of 1144, and
    // the bar spans y 683.5 to 760.5.
    const cocos2d::Vec2 barCentre(572, 722);
    const cocos2d::Vec2 centre(0.5f, 0.5f);
    ImageView* panel = sheetPanel("dialog_content_background.png", size, centre, cocos2d::Vec2::ZERO);
    panel->addChild(sheetPanel("dialog_title_background.png", bar, centre, barCentre));
    cocos2d::ui::Text* heading = text(title, 36, cocos2d::Color4B::WHITE, centre, barCentre);
    heading->ignoreContentAdaptWithSize(false);
    heading->setContentSize(bar);
    heading->setTextHorizontalAlignment(cocos2d::TextHAlignment::CENTER);
    heading->setTextVerticalAlignment(cocos2d::TextVAlignment::CENTER);
    panel->addChild(heading);
    return {panel, heading};
}

GridView* twoColumnGrid(cocos2d::extension::TableViewDataSource* source,
                        cocos2d::extension::TableViewDelegate* delegate, const cocos2d::Size& size) {
    GridView* grid = GridView::create(source, size);
    grid->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setViewSize(size);
    grid->columns = 2;
    grid->setDelegate(delegate);
    grid->setAnchorPoint(cocos2d::Vec2::ZERO);
    grid->setPosition(cocos2d::Vec2::ZERO);
    return grid;
}

// World distances are added straight to the content offset, so the grid must be drawn unscaled.
// The low edge is tested first and wins for an item that crosses both.
void keepItemInGrid(cocos2d::Node* item, cocos2d::extension::ScrollView* grid, float low, float lowTarget,
                    float high) {
    const WorldFrame frame = NodeUtils::getWorldFrame(item);
    const cocos2d::Vec2 offset = grid->getContentOffset();
    float y = 0;
    if (frame.bottom <= low) {
        // With lowTarget 100, bottom 40 and offset -500 this gives -410: the content rises 90 and
        // the bottom lands at 130. The casts drop fractions, and the grid's largest offset caps
        // the result.
        y = std::min(static_cast<float>(static_cast<int>(lowTarget - frame.bottom + offset.y + 30)),
                     static_cast<float>(static_cast<int>(grid->maxContainerOffset().y)));
    } else if (frame.top >= high) {
        // With high 900, top 960 and offset -410 this gives -500, putting the top at 870, unless
        // the grid's smallest offset stops it sooner.
        y = std::max(static_cast<float>(static_cast<int>(high - frame.top + offset.y - 30)),
                     static_cast<float>(static_cast<int>(grid->minContainerOffset().y)));
    } else {
        // Already inside the band: no scroll is started.
        return;
    }
    grid->setContentOffset(cocos2d::Vec2(offset.x, y), true);
}

cocos2d::Node* itemAt(cocos2d::extension::TableView* table, ssize_t index, int tag) {
    // A negative index, as for no selection, yields null without asking the table.
    cocos2d::extension::TableViewCell* cell = index >= 0 ? table->cellAtIndex(index) : nullptr;
    return cell ? cell->getChildByTag(tag) : nullptr;
}

}  // namespace detail_widgets
