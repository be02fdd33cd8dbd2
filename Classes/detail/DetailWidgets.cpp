/*
 * Builds and configures the pictures, panels, texts and blocks that the detail page's widgets are
 * made of. The builders hand back a widget that has no parent yet, so the caller adds it;
 * addFramedPanel is the exception and adds its two panels to the owner itself. Nothing is kept
 * between calls.
 */
#include "detail/DetailWidgets.h"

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
    // The panel must hold the size given here, not fall back to the frame's own size.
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
    // A Layout paints no background by default, so without the type the colour would not show.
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
    // A Layout takes no touches by default, so presses and clicks depend on this.
    layout->setTouchEnabled(true);
}

FramedPanel addFramedPanel(cocos2d::ui::Layout* owner, const cocos2d::Size& highlightSize,
                           const cocos2d::Size& backgroundSize) {
    FramedPanel panel;
    panel.highlight = sheetPanel("searchscene_game_press.png", highlightSize, cocos2d::Vec2::ZERO, cocos2d::Vec2::ZERO);
    panel.highlight->setVisible(false);
    owner->addChild(panel.highlight);
    // Added after the highlight, so it draws over it. The offset of 2 leaves the left and bottom
    // rim; the top and right rim come from the caller's sizes: 616 x 236 over 620 x 240 leaves 2
    // points there too.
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

}  // namespace detail_widgets
