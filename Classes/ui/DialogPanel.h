#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"

namespace cocos2d {
class Ref;
namespace ui {
class Button;
class ImageView;
class Layout;
class Text;
} // namespace ui
} // namespace cocos2d

// The panel furniture the large dialogs share: nine-slice background, title
// bar, centred texts and the evenly spread button row of the message box.
namespace DialogPanel {

constexpr int kTagBackground = 0;
constexpr int kTagTitle = 1;
constexpr int kTagMessage = 2;
constexpr int kFontSize = 36;
constexpr float kTitleBottom = 685;
constexpr float kTitleHeight = 77;

// A nine-slice picture of a sheet frame stretched to the size, anchored and
// placed at (0, 0).
cocos2d::ui::ImageView* ninePatch(const std::string& frame, const cocos2d::Size& size);
// A centred 36-point text of the tag and size with its bottom-left corner at
// the position (not yet added to any parent).
cocos2d::ui::Text* makeText(int tag, const cocos2d::Size& size, const cocos2d::Vec2& bottomLeft);
// A layout of the size with its background (tag 0) at (0, 0).
cocos2d::ui::Layout* makePanel(const cocos2d::Size& size);
// The title bar and text the first time, then only the text; the panel
// keeps its size.
void setTitle(cocos2d::ui::Layout* panel, const std::string& title);
// A centred 36-point text of the tag, made the first time.
cocos2d::ui::Text* textOf(cocos2d::ui::Layout* panel, int tag, const cocos2d::Size& size,
                          const cocos2d::Vec2& bottomLeft);
// A button as the message box makes it: at least 303 wide, focused when
// asked and no other button of the row has the focus yet.
cocos2d::ui::Button* addButton(cocos2d::ui::Layout* panel, std::vector<cocos2d::ui::Button*>& buttons,
                               const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
void spreadButtons(cocos2d::ui::Layout* panel, const std::vector<cocos2d::ui::Button*>& buttons, float bottom);
// Empties title and message and removes the buttons.
void clear(cocos2d::ui::Layout* panel, std::vector<cocos2d::ui::Button*>& buttons);

} // namespace DialogPanel
