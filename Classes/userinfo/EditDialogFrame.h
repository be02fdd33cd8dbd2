#pragma once

#include <array>
#include <functional>
#include <string>

#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class AnyImageView;
class Dialog;

namespace cocos2d {
class Node;
class Ref;
namespace ui {
class VerticalGallery;
}  // namespace ui
}  // namespace cocos2d

// The panel the edit dialogs of the user information share: the 1144 x 784
// content frame with its title bar and 36-point title, and the cancel and
// confirm buttons along its bottom.
namespace edit_dialog {

constexpr float kWidth = 1144;
constexpr float kHeight = 784;
constexpr float kMiddleX = kWidth / 2;
constexpr float kTitleY = 722;
// The two buttons' centres: 183 either side of the middle, 300 below it.
const cocos2d::Vec2 kCancelCentre(kMiddleX - 183, kHeight / 2 - 300);
const cocos2d::Vec2 kConfirmCentre(kMiddleX + 183, kHeight / 2 - 300);

const cocos2d::Color4B kGrey(188, 188, 188, 255);
const cocos2d::Color4B kGreen(35, 170, 55, 255);

cocos2d::ui::Layout* makePanel(const std::string& titleKey);
// A frame of `size` with the content background and a title bar of `barSize`
// whose lower-left corner is at `barCorner`, the localized title centred in it.
cocos2d::ui::Layout* makeFrame(const cocos2d::Size& size, const std::string& titleKey, const cocos2d::Vec2& barCorner,
                               const cocos2d::Size& barSize);
cocos2d::ui::Button* addButton(cocos2d::Node* panel, const std::string& titleKey, const cocos2d::Vec2& centre,
                               std::function<void(cocos2d::Ref*)> onClick);
// A centred text of the key.
void addText(cocos2d::Node* panel, const std::string& key, int fontSize, const cocos2d::Vec2& centre);

// A text placed by its anchor.
cocos2d::ui::Text* addLabel(cocos2d::Node* parent, const std::string& text, int fontSize, const cocos2d::Vec2& anchor,
                            const cocos2d::Vec2& position, const cocos2d::Color4B& colour = cocos2d::Color4B::WHITE);
// A button of the shared pictures at their own size with a localized title.
cocos2d::ui::Button* addPictureButton(cocos2d::Node* parent, const std::string& titleKey, int fontSize,
                                      const cocos2d::Vec2& anchor, const cocos2d::Vec2& position,
                                      std::function<void(cocos2d::Ref*)> onClick);

// Dismisses the dialog once the current handler has returned: a dialog
// closing from its own button's click stays alive until the frame ends.
void closeSoon(Dialog* dialog);

// The row of three numbered steps over the multi-page dialogs: the step on
// show has its pressed picture and a green label, the others their normal
// pictures and grey labels.
struct StepRow {
    std::array<cocos2d::ui::ImageView*, 3> pictures{};
    std::array<cocos2d::ui::Text*, 3> labels{};

    // Pictures with their lower-left corners at (x, y) for x 120, 440, 760;
    // labels just right of them.
    void build(cocos2d::Node* panel, const std::array<const char*, 3>& labelKeys, float y);
    // step: 1 to 3.
    void mark(int step);
};

// A picker wheel of the dialogs: clipped, not focusable, passing touches on,
// the selected item drawn at 1.1.
cocos2d::ui::VerticalGallery* makePicker(const cocos2d::Size& size);
// One picker item: a text of the picker's width and 60 high, centred, whose
// tag holds `value` (a record's index or a number).
cocos2d::ui::Widget* makePickerItem(const std::string& label, float width, int value);
// The value of the picker's selected item; -1 with none.
int selectedValue(cocos2d::ui::VerticalGallery* picker);
// A frame laid over a picker: no normal picture, the pressed band while it
// has the focus; it takes the focus for the picker and passes touches on.
cocos2d::ui::Button* makePickerFrame(const cocos2d::Size& size, bool scale9);

// The user's avatar, round, `side` wide and centred at `centre`, loaded
// from MyUser; the title picture over it is the caller's.
AnyImageView* addRoundAvatar(cocos2d::Node* parent, float side, const cocos2d::Vec2& centre);
// A picture over the avatar that passes touches and focus by.
AnyImageView* addTitlePicture(cocos2d::Node* parent, float side, const cocos2d::Vec2& centre);

}  // namespace edit_dialog
