#pragma once

#include <functional>
#include <string>

#include "math/CCGeometry.h"

namespace cocos2d {
class Node;
class Ref;
namespace ui {
class Button;
class Layout;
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

cocos2d::ui::Layout* makePanel(const std::string& titleKey);
cocos2d::ui::Button* addButton(cocos2d::Node* panel, const std::string& titleKey, const cocos2d::Vec2& centre,
                               std::function<void(cocos2d::Ref*)> onClick);
// A centred text of the key.
void addText(cocos2d::Node* panel, const std::string& key, int fontSize, const cocos2d::Vec2& centre);

}  // namespace edit_dialog
