#pragma once

namespace cocos2d {
class Node;
}

// The piece the task and help pages share: the dark column on the left with
// its divider.
namespace page_column {

// The column behind the tab buttons, 458 wide and as high as the visible
// area, and the 2-pixel line at its right edge.
void addLeftColumn(cocos2d::Node* page);

}  // namespace page_column
