#pragma once

#include <functional>
#include <string>
#include <vector>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Ref;
} // namespace cocos2d

// The dialog frame every dialog shares (nine-slice background, title bar,
// centred title), its centred texts and the evenly spread button row of the
// message boxes.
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
// keeps its size. The bar's bottom stands at `bottom`; it spans the panel,
// or `barWidth` of it centred.
void setTitle(cocos2d::ui::Layout* panel, const std::string& title, float bottom = kTitleBottom,
              float barWidth = 0);
// The whole frame: a panel of the size with its title bar.
cocos2d::ui::Layout* makeFrame(const cocos2d::Size& size, const std::string& title, float titleBottom = kTitleBottom,
                               float barWidth = 0);
// A centred 36-point text of the tag, made the first time.
cocos2d::ui::Text* textOf(cocos2d::ui::Layout* panel, int tag, const cocos2d::Size& size,
                          const cocos2d::Vec2& bottomLeft);
// A button as the message box makes it: at least 303 wide, focused when
// asked and no other button of the row has the focus yet.
cocos2d::ui::Button* addButton(cocos2d::ui::Layout* panel, std::vector<cocos2d::ui::Button*>& buttons,
                               const std::string& title, std::function<void(cocos2d::Ref*)> onClick, bool focus);
// The same for a button made elsewhere (a coloured one, say): sized, titled
// and added to the row.
cocos2d::ui::Button* appendButton(cocos2d::ui::Layout* panel, std::vector<cocos2d::ui::Button*>& buttons,
                                  cocos2d::ui::Button* button, const std::string& title,
                                  std::function<void(cocos2d::Ref*)> onClick, bool focus);
// The buttons spread evenly along the panel's width, their bottoms at `bottom`.
void spreadButtons(cocos2d::ui::Layout* panel, const std::vector<cocos2d::ui::Button*>& buttons, float bottom);
// Empties title and message and removes the buttons.
void clear(cocos2d::ui::Layout* panel, std::vector<cocos2d::ui::Button*>& buttons);

} // namespace DialogPanel
