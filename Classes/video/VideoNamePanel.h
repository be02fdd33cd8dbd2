// The panel the two video naming dialogs share (putting a video into the
// selection, editing a selection video): the 1149 x 786 frame with its
// title bar, a heading, the 18-character name input with its length hint
// and the note under it.
#pragma once

#include <functional>
#include <string>

#include "math/Vec2.h"
#include "ui/WidgetsForward.h"

class Dialog;
class TextInput;

namespace cocos2d {
class Ref;
}  // namespace cocos2d

namespace video_name_panel {

// The most characters a video name may have (UTF-16 units, as the service counts).
constexpr size_t kMaxNameUnits = 18;

struct Panel {
    cocos2d::ui::Layout* content = nullptr;
    TextInput* input = nullptr;
};

Panel build(const std::string& titleKey, const std::string& headingKey, const std::string& name);
// A standard button titled by the key, placed by its anchor on the panel.
cocos2d::ui::Button* addButton(cocos2d::ui::Layout* content, const std::string& titleKey, const cocos2d::Vec2& anchor,
                               const cocos2d::Vec2& position, std::function<void(cocos2d::Ref*)> onClick);
// Shade picture and the B button as the only back key.
void prepare(Dialog* dialog);

// Whether a name is short enough for the service; a toast
// "gamevideo_name_long_tips" when it is not.
bool acceptName(const std::string& name);

}  // namespace video_name_panel
