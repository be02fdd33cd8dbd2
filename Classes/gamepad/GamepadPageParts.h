#pragma once

#include <string>

#include "base/ccTypes.h"
#include "math/Vec2.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Label;
class Node;
} // namespace cocos2d

class AnyImageView;
class Dialog;

// The furniture the gamepad pages share: their full-screen background, the
// back arrow with the page title and the wide buttons (the hint bar is
// every page's, ui/PageHeader.h).
namespace GamepadPageParts {

constexpr const char* kPageBackground = "image/aboutus_bg.webp";
constexpr const char* kBackIcon = "scene_back_icon.png";
constexpr float kBackIconX = 106;
constexpr float kTitleX = 142;
constexpr int kButtonFontSize = 36;
constexpr float kButtonHeight = 128;

// A 1920 x 1080 picture view at (0, 0) showing `picture`, or the user's own
// background when he has one; then the logo goes over it (bottom right) and
// is handed back through `logo` (left as it is otherwise).
AnyImageView* addBackground(cocos2d::Node* parent, const std::string& picture, cocos2d::ui::ImageView** logo);
// The back arrow at (106, y) and the title, left-aligned and vertically
// centred from (142, y).
cocos2d::Label* addBackAndTitle(cocos2d::Node* parent, const std::string& title, float y, float fontSize,
                                const cocos2d::Color4B& colour);
// A nine-slice "button_normal.png" / "button_select.png" button of that
// height, sized to its title with room on both sides.
cocos2d::ui::Button* makeButton(const std::string& title, float height = kButtonHeight);

// The panel of the phone page's two dialogs, set as the dialog's content:
// a 1144 x 784 background, the titled bar 330 above the centre, a 370 x 370
// picture view 40 below it and the confirm button 300 below it, which closes
// the dialog.
struct PicturePanel {
    cocos2d::ui::Layout* panel = nullptr;
    cocos2d::ui::ImageView* picture = nullptr;
    cocos2d::ui::Button* confirm = nullptr;
};
PicturePanel makePicturePanel(Dialog* dialog, const std::string& title);

} // namespace GamepadPageParts
