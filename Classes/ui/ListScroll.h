#pragma once

namespace cocos2d {
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace cocos2d

// The engine's lists follow drags only. A vertical list that a page offers
// to the mouse and to the keys asks for these once, after it is made.
namespace list_scroll {

// The mouse wheel scrolls the list while the cursor is over it and the list
// is shown: a notch moves the rows by `step`, never past either end.
void followWheel(cocos2d::ui::ScrollView* list, float step);

// A widget inside the list that takes the focus is scrolled into view, so a
// row reached by the keys or the pad is never left under the list's edge.
void followFocus(cocos2d::ui::ScrollView* list);

}  // namespace list_scroll
