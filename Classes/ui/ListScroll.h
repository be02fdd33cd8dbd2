#pragma once

namespace cocos2d {
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace cocos2d

// The engine's lists follow the wheel and the focus by themselves: the
// wheel over a list turns its rows a notch at a time, and a row the keys,
// the pad or a page focus comes into view whole (ScrollView). What is left
// to a page is a notch of its own, and the same for a plain scroll view.
namespace list_scroll {

// The mouse wheel over the list moves its rows by `step` a notch, never
// past either end, instead of the lists' default; on a plain scroll view,
// which takes no wheel by itself, it makes the view take it.
void followWheel(cocos2d::ui::ScrollView* list, float step);

// A widget inside the view that the keys, the pad or a page focus comes into
// view whole; a list does so already, a plain scroll view from this call on.
void followFocus(cocos2d::ui::ScrollView* list);

}  // namespace list_scroll
