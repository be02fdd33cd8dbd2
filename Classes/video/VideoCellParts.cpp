/*
 * Builds the widgets of a video cell once and fills them later, and holds the grid and list
 * helpers around them. addCornerAndLines() creates the lower parts in a Parts record; fitCorner(),
 * showUploader() and showThumbs() then set texts, visibility and positions on those same widgets
 * whenever a cell shows another video. Several parts start on the same spot, so the show functions
 * must run to move them apart. The grid helpers work on scroll offsets, whose vertical value grows
 * from the minimum at the top to the maximum at the end.
 */
#include "video/VideoCellParts.h"

#include "2d/CCLabelAtlas.h"
#include "core/Utils.h"
#include "extension/CCTableView.h"
#include "ui/CustomTableViewCell.h"
#include "ui/GridView.h"
#include "ui/ScrollBar.h"
#include "ui/AnyImageView.h"
#include "ui/LabelFadeout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

using cocos2d::Size;
using cocos2d::Vec2;
using cocos2d::ui::Widget;

namespace video_cells {

namespace {

// For pictures that lie on an item: with touch and focus off, the press and the focus go to the
// item itself.
void quiet(Widget* widget) {
    widget->setTouchEnabled(false);
    widget->setFocusEnabled(false);
    widget->setSwallowTouches(false);
}

}  // namespace

cocos2d::ui::ImageView* stretched(cocos2d::Node* parent, const std::string& picture, bool inSheet, const Size& size,
                                  const Vec2& position) {
    auto* image = cocos2d::ui::ImageView::create(picture, inSheet ? Widget::TextureResType::PLIST
                                                                   : Widget::TextureResType::LOCAL);
    image->setScale9Enabled(true);
    // Without this the widget would take the texture's own size and ignore the setContentSize()
    // that follows.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    image->setAnchorPoint(Vec2::ZERO);
    image->setPosition(position);
    quiet(image);
    parent->addChild(image);
    return image;
}

cocos2d::ui::ImageView* badge(cocos2d::Node* parent, const std::string& picture, const Size& size,
                              const Vec2& position) {
    cocos2d::ui::ImageView* image = stretched(parent, picture, true, size, position);
    // Leaving nine slices gives the picture its own size back.
    image->setScale9Enabled(false);
    // The fixed size from stretched() has to be put in again here; now it scales the picture as a
    // whole.
    image->ignoreContentAdaptWithSize(false);
    image->setContentSize(size);
    return image;
}

AnyImageView* cover(cocos2d::Node* parent, const Size& size, const Vec2& position) {
    AnyImageView* picture = AnyImageView::create(false);
    picture->loadTexture(kDefaultCover, Widget::TextureResType::PLIST);
    picture->setScale9Enabled(true);
    picture->ignoreContentAdaptWithSize(false);
    picture->setContentSize(size);
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(position);
    quiet(picture);
    parent->addChild(picture);
    return picture;
}

LabelFadeout* line(cocos2d::Node* parent, int fontSize, const cocos2d::Color3B& colour, const Size& size,
                   const Vec2& position) {
    LabelFadeout* text = LabelFadeout::create();
    text->setFontSize(fontSize);
    text->setTextColor(colour);
    text->setAnchorPoint(Vec2::ZERO);
    text->setContentSize(size);
    text->setPosition(position);
    parent->addChild(text);
    return text;
}

void addCornerAndLines(cocos2d::Node* cell, Parts& parts) {
    // The background is added before the text, so the text draws over it. Its corner at (405, 324)
    // lies 5 outside the text's corner at (400, 319).
    parts.cornerBackground = cocos2d::ui::ImageView::create(kCornerPicture, Widget::TextureResType::PLIST);
    parts.cornerBackground->setScale9Enabled(true);
    parts.cornerBackground->setCapInsets(cocos2d::Rect(3, 3, 88, 37));
    parts.cornerBackground->ignoreContentAdaptWithSize(false);
    parts.cornerBackground->setContentSize(Size(91, 40));
    parts.cornerBackground->setAnchorPoint(Vec2(1, 1));
    parts.cornerBackground->setPosition(Vec2(405, 324));
    quiet(parts.cornerBackground);
    cell->addChild(parts.cornerBackground);

    parts.cornerText = cocos2d::ui::Text::create("", "", 26);
    parts.cornerText->setTextColor(cocos2d::Color4B::WHITE);
    parts.cornerText->setAnchorPoint(Vec2(1, 1));
    parts.cornerText->setPosition(Vec2(400, 319));
    cell->addChild(parts.cornerText);

    parts.faith = video_widgets::makeFaithBadge(cell, Vec2(0, 0.5f));
    parts.faith.icon->setPosition(Vec2(5, 70));
    quiet(parts.faith.icon);

    // The VIP badge, the thumbs icon and the user line all start at (5, 14). Both icons stay
    // hidden until a show function needs them and places them or the line accordingly.
    parts.userVipIcon = badge(cell, video_widgets::kVipIcon, Size(27, 27), Vec2(5, 14));
    parts.userVipIcon->setVisible(false);

    parts.thumbsIcon = cocos2d::ui::ImageView::create(kThumbsIcon, Widget::TextureResType::PLIST);
    parts.thumbsIcon->setAnchorPoint(Vec2::ZERO);
    parts.thumbsIcon->setPosition(Vec2(5, 14));
    parts.thumbsIcon->setVisible(false);
    quiet(parts.thumbsIcon);
    cell->addChild(parts.thumbsIcon);

    parts.userLabel = line(cell, 26, cocos2d::Color3B(188, 188, 188), Size(kUserLineWidth, 26), Vec2(5, 14));

    parts.rightText = cocos2d::ui::Text::create("", "", 26);
    parts.rightText->setTextColor(cocos2d::Color4B(188, 188, 188, 255));
    parts.rightText->setTextHorizontalAlignment(cocos2d::TextHAlignment::RIGHT);
    parts.rightText->setAnchorPoint(Vec2(1, 0));
    parts.rightText->setPosition(Vec2(405, 14));
    cell->addChild(parts.rightText);
}

// Call this after the corner text is set, since it reads the text's size. A 60 x 30 text gets a 70
// x 40 background, which leaves 5 on each side because both hang from their top right corners.
void fitCorner(const Parts& parts) {
    const Size text = parts.cornerText->getContentSize();
    parts.cornerBackground->setContentSize(Size(text.width + 10, text.height + 10));
}

void showUploader(const Parts& parts, const std::string& nickname, int vipLevel, int svipLevel, int faithLevel,
                  const std::string& faithIcon) {
    parts.userLabel->setVisible(true);
    parts.userLabel->setString(nickname);
    const bool vip = vipLevel > 0;
    parts.userLabel->setTextColor(vip ? cocos2d::Color3B(255, 244, 66) : cocos2d::Color3B::WHITE);
    // The VIP badge covers x 5 to 32, so a name at 35 starts 3 after it. The position and colour
    // are set in both cases, because a reused cell may still show the last uploader's.
    parts.userLabel->setPosition(Vec2(vip ? 35 : 5, 14));
    parts.userVipIcon->setVisible(vip);
    // svipLevel only picks the picture; with a vipLevel of 0 no badge shows, whatever svipLevel
    // is.
    if (vip) parts.userVipIcon->loadTexture(video_widgets::vipIcon(svipLevel), Widget::TextureResType::PLIST);

    parts.faith.icon->setVisible(faithLevel > 0);
    parts.faith.digits->setVisible(false);
    if (faithLevel <= 0) return;
    parts.faith.digits->setString(Utils::format("%d", faithLevel));
    // Past a VIP badge this is 27 + 8 + 5 = 40, which is 8 after the badge's right edge at 32.
    // Loading another picture keeps the badge 27 wide, as its size is fixed.
    const float x = vip ? parts.userVipIcon->getContentSize().width + 8 + 5 : 5;
    parts.faith.icon->setPosition(Vec2(x, 27));
    AnyImageView* badge = parts.faith.icon;
    LabelFadeout* label = parts.userLabel;
    // The name can only be placed once the faith badge has its width. With a VIP badge (x = 40)
    // and a faith badge 50 wide, the name moves to 50 + 8 + 40 = 98 and its width becomes 276 - 50
    // = 226.
    video_widgets::sizeFaithBadge(parts.faith, faithIcon, [badge, label, x] {
        const float width = badge->getContentSize().width;
        label->setPosition(Vec2(width + 8 + x, 14));
        label->setContentSize(Size(kUserLineWidth - width, 26));
    });
}

void showThumbs(const Parts& parts, int count, float cellWidth, float gap) {
    parts.rightText->setVisible(true);
    parts.rightText->setString(Utils::format("%d", count));
    parts.thumbsIcon->setVisible(true);
    // The icon was built with its lower left corner as anchor; from here its position means its
    // right edge.
    parts.thumbsIcon->setAnchorPoint(Vec2(1, 0));
    // The count must already be set, as its width is read here. In a 410-wide cell with a count 40
    // wide and a gap of 10, the icon ends at 360 and the count, which ends at 405, starts at 365.
    parts.thumbsIcon->setPosition(Vec2(cellWidth - parts.rightText->getContentSize().width - gap, 14));
}

GridView* addGrid(cocos2d::Node* parent, cocos2d::extension::TableViewDataSource* source,
                  cocos2d::extension::TableViewDelegate* delegate, const Size& size, int columns) {
    GridView* grid = GridView::create(source, size);
    grid->setDirection(cocos2d::extension::ScrollView::Direction::VERTICAL);
    grid->setVerticalFillOrder(cocos2d::extension::TableView::VerticalFillOrder::TOP_DOWN);
    grid->setContentSize(size);
    // The columns, the fill order and the delegate are all in place before reloadData() asks the
    // source for cells.
    grid->columns = columns;
    grid->setDelegate(delegate);
    parent->addChild(grid);
    grid->reloadData();
    return grid;
}

void addScrollBar(cocos2d::Node* parent, GridView* grid, const Vec2& position, int zOrder) {
    ScrollBar* bar = ScrollBar::create("image/vr_slider_bk.png", "image/vr_slider.png", grid, 1);
    // Without a bar the grid still scrolls, so a failed creation is simply passed over.
    if (!bar) return;
    bar->setContentSize(Size(5, grid->getViewSize().height));
    bar->setPosition(position);
    parent->addChild(bar, zOrder);
}

// The distance from the top is taken before the reload, because new rows change the minimum
// offset. With a view of 800 and rows of 2000 the minimum is -1200, and an offset of -900 is 300
// below the top. If the rows grow to 3000, the minimum is -2200 and the offset becomes -1900,
// again 300 below. The cast drops fractions of a point.
void reloadKeepingRows(GridView* grid, float rowsAbove) {
    const Vec2 offset = grid->getContentOffset();
    const int distance = static_cast<int>(offset.y - grid->minContainerOffset().y - rowsAbove);
    grid->reloadData();
    grid->setContentOffset(Vec2(offset.x, static_cast<float>(distance) + grid->minContainerOffset().y), false);
}

// With a maximum of 0 and a margin of 200, an offset of -150 counts as near the end and -250 does
// not. Rows shorter than the view also count, since their offset lies above the maximum. A null
// grid gives false.
bool nearEnd(GridView* grid, float margin) {
    return grid && grid->getContentOffset().y + margin > grid->maxContainerOffset().y;
}

// The table keeps cells only for rows on screen, so callers must expect null for a valid index
// that is scrolled away.
Widget* itemWidgetAt(cocos2d::extension::TableView* table, ssize_t index) {
    cocos2d::extension::TableViewCell* cell = table ? table->cellAtIndex(index) : nullptr;
    return cell ? dynamic_cast<Widget*>(cell->getChildByTag(kItemTag)) : nullptr;
}

cocos2d::extension::TableViewCell* newCell() { return CustomTableViewCell::create(); }

void makeItem(cocos2d::ui::Layout* item, const Size& size) {
    item->setContentSize(size);
    item->setFocusEnabled(true);
    item->setTouchEnabled(true);
    // This has to follow setTouchEnabled(true), which creates a touch listener that swallows
    // touches; set earlier, it would have no effect.
    item->setSwallowTouches(false);
}

EmptyTips addEmptyTips(cocos2d::Node* parent, const std::string& textKey, const Vec2& centre, float textTop) {
    EmptyTips tips;
    tips.image = cocos2d::ui::ImageView::create("image/list_empty_img.png");
    tips.image->setAnchorPoint(Vec2(0.5f, 0.5f));
    tips.image->setPosition(centre);
    tips.image->setVisible(false);
    parent->addChild(tips.image);
    tips.text = cocos2d::ui::Text::create(Utils::getString(textKey), "", 30);
    tips.text->setTextColor(cocos2d::Color4B::WHITE);
    tips.text->setAnchorPoint(Vec2(0.5f, 1));
    // textTop is the height of the text's top before half the picture is taken off. With the
    // centre at 500, a picture 200 high and textTop 480, the picture ends at 400 and the text
    // starts at 380.
    tips.text->setPosition(Vec2(centre.x, textTop - tips.image->getContentSize().height / 2));
    tips.text->setVisible(false);
    parent->addChild(tips.text);
    return tips;
}

// The frame changes first, then the subclass is told. Before the frame exists neither happens, so
// a subclass must set its own unlit look when it builds.
void HighlightLayout::onPressStateChangedToNormal() {
    if (!highlightFrame) return;
    highlightFrame->loadTexture(kNormalFrame);
    onHighlightChanged(false);
}

void HighlightLayout::onPressStateChangedToPressed() {
    if (!highlightFrame) return;
    highlightFrame->loadTexture(kPressedFrame);
    onHighlightChanged(true);
}

// A disabled item looks like a normal one. onHighlightChanged(false) can therefore come twice in a
// row, and overrides must cope with that.
void HighlightLayout::onPressStateChangedToDisabled() { onPressStateChangedToNormal(); }

}  // namespace video_cells
