// Small builders the detail page's widgets share: sheet pictures placed by
// anchor and position, nine-sliced panels and plain texts.
#pragma once

#include <string>

#include "math/CCGeometry.h"
#include "ui/UILayout.h"
#include "ui/UIImageView.h"
#include "ui/UIText.h"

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

}  // namespace detail_widgets
