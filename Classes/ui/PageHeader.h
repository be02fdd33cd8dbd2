// The header every full-screen page shows top left: the back icon at
// (106, 994) and the page's title beside it, grey, 40 points; the compact
// one of the save and package pages (a 32 x 35 icon and a white title, their
// bottoms at 974); and the bar of gamepad hints at the bottom centre.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "ui/WidgetsForward.h"

class JoystickTipsWidget;
namespace cocos2d {
class Node;
}  // namespace cocos2d

namespace page_header {

cocos2d::ui::ImageView* backIcon();
cocos2d::ui::Text* title(const std::string& text);
// Both, added to the page; returns the title.
cocos2d::ui::Text* add(cocos2d::Node* page, const std::string& text);
// The compact header, added to the page; returns the title.
cocos2d::ui::Text* addCompact(cocos2d::Node* page, const std::string& text, float fontSize = 40);

// The hint bar for the keys, each with its own picture or the one named.
using KeyHint = std::pair<int, std::string>;
JoystickTipsWidget* addKeyHints(cocos2d::Node* page, const std::vector<KeyHint>& keys);
JoystickTipsWidget* addKeyHints(cocos2d::Node* page, std::initializer_list<int> keys);

}  // namespace page_header
