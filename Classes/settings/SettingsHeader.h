#pragma once

#include <initializer_list>
#include <string>

namespace cocos2d {
class Node;
} // namespace cocos2d

namespace settings_header {

// The settings pages' header: the back icon, the page title beside it and
// the bar of gamepad hints for the given keys.
void add(cocos2d::Node* page, const std::string& title, std::initializer_list<int> hintKeys);

} // namespace settings_header
