// What the update dialogs share: the standard frame (a 1144 x 784 content
// with its titled bar), their texts and buttons, the cleaning of release
// notes that the server sends as HTML fragments, and the close from a
// dialog's own button.
#pragma once

#include <functional>
#include <string>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class Dialog;
class ZervaButton;
namespace cocos2d {
class Node;
} // namespace cocos2d

namespace UpdateDialogFrame {

constexpr float kWidth = 1144;
constexpr float kHeight = 784;
constexpr float kTitleBarWidth = 1100;
constexpr int kBodyFontSize = 30;
constexpr int kButtonFontSize = 36;

// Where the two buttons of a pair stand across the content.
constexpr float kLeaveButtonX = 390;
constexpr float kGoOnButtonX = 754;

inline cocos2d::Vec2 centre() { return cocos2d::Vec2(kWidth / 2, kHeight / 2); }

// The dialog frame with the title of the key, made the dialog's content.
cocos2d::ui::Layout* build(Dialog* dialog, const std::string& titleKey);
// Another title of a key for a frame that build made.
void setTitle(cocos2d::ui::Layout* content, const std::string& titleKey);
// A text of fixed size centred at the position in the content.
cocos2d::ui::Text* addText(cocos2d::Node* content, const cocos2d::Size& size, const cocos2d::Vec2& at,
                           bool topLeft, int fontSize);
// A "button_normal.png" / "button_select.png" button with the title.
cocos2d::ui::Button* makeButton(const std::string& title);
// Stretches a button's face to hold its title (at least 303 x 128).
void fitButton(cocos2d::ui::Button* button);
// The same face for the button that goes on (downloads, retries): its
// title green while it has the focus.
ZervaButton* makeGoOnButton(const std::string& title);

// The two buttons of the update prompt and of the failed download's notice,
// added to the content at the prompt's places: on the left the one that
// leaves, on the right the one that goes on (its title green while it has
// the focus).
struct ButtonPair {
    cocos2d::ui::Button* left = nullptr;
    ZervaButton* right = nullptr;
};
ButtonPair addButtonPair(cocos2d::Node* content, const std::string& leftTitle, std::function<void()> onLeft,
                         const std::string& rightTitle, std::function<void()> onRight);

// Release notes as text: paragraph and break marks and no-break spaces go,
// curly quotes become plain ones; every other tag and entity stays.
std::string cleanNotes(const std::string& html);

// Closes the dialog from a handler of one of its own buttons: the dialog
// and that button live until the end of the frame.
void closeFromOwnButton(Dialog* dialog);

} // namespace UpdateDialogFrame
