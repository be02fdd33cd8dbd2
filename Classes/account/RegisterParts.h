// The furniture the registration steps and account dialogs share: their
// colours, grey tips, the sheet's standard buttons, framed inputs and the
// numbered step bar at the top of the registration steps.
#pragma once

#include <string>

#include "2d/CCNode.h"
#include "base/ccTypes.h"
#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace cocos2d {
class Node;
}  // namespace cocos2d

class TextInput;
namespace ptc {
class account_user_entity;
}

namespace register_parts {

const cocos2d::Color4B kGrey(188, 188, 188, 255);
const cocos2d::Color4B kGreen(35, 170, 55, 255);

// Keyboard input types of the text fields: digits (codes, phone numbers),
// and e-mail addresses, accounts, passwords and invitation codes.
constexpr int kDigitsInput = 1;
constexpr int kAccountInput = 2;

// Half the visible width: the steps centre on it.
float middleX();

// A text of the localized key, added to the parent.
cocos2d::ui::Text* addText(cocos2d::Node* parent, const std::string& key, int fontSize, const cocos2d::Color4B& colour,
                           const cocos2d::Vec2& anchor, const cocos2d::Vec2& position);

// "button_normal.png" (normal and disabled) and "button_select.png" of the
// sheet, nine-sliced to the size, with a white title of the localized key.
cocos2d::ui::Button* makeButton(const std::string& titleKey, const cocos2d::Size& size, int titleSize = 32);
// An image button of the sheet whose frames carry no lettering: the title
// says what it does.
cocos2d::ui::Button* makeFramedButton(const std::string& normal, const std::string& pressed,
                                      const std::string& titleKey, const cocos2d::Size& size);

// Anchors the node, puts it at the position on the parent and returns it.
template <class T>
T* place(T* node, cocos2d::Node* parent, const cocos2d::Vec2& anchor, const cocos2d::Vec2& position) {
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    parent->addChild(node);
    return node;
}

// A framed one-line input of the size with white 36-point text, vertically
// centred in the text area, grey placeholder of the localized key, focusable.
TextInput* makeInput(const cocos2d::Size& size, const cocos2d::Rect& textArea, int inputType,
                     const std::string& placeholderKey);

// A sheet frame nine-sliced with caps of `inset` on every side, at the size.
cocos2d::ui::Scale9Sprite* insetFrame(const std::string& frame, float inset, const cocos2d::Size& size);

// The row of numbered steps: two (account, password) or four (account,
// password, question, other account); `current` (0-based) is green.
void addStepBar(cocos2d::Node* parent, int current, bool fourSteps);

// Signs the user of a registration, binding or password reset in: the
// current user's fields, its caches and the process-wide values the record
// carries, as a sign-in does.
void signIn(const ptc::account_user_entity& user);

// Replaces every page by a new home page: the sign-in or the page a guest
// came from is behind a user whose account now exists.
void goHome();

}  // namespace register_parts
