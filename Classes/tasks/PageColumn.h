#pragma once

#include <initializer_list>

namespace cocos2d {
class Node;
}

// The pieces the task and help pages share: the dark column on the left
// with its divider, and the key hint bar at the bottom.
namespace page_column {

// The column behind the tab buttons, 458 wide and as high as the visible
// area, and the 2-pixel line at its right edge.
void addLeftColumn(cocos2d::Node* page);
// The hint bar with the keys' hints in order, centred at the bottom.
void addHintBar(cocos2d::Node* page, std::initializer_list<int> keys);

}  // namespace page_column
