#pragma once

// What the focus manager's own sources share (the singleton and focus
// moves, the geometry, the input handlers and the key repeat); nothing
// outside them includes this.

#include "math/CCGeometry.h"
#include "ui/FocusManager.h"

namespace focus_internal {

// The design area the directional search spans when no frame narrows it.
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;

// The view's design resolution, the design area while no view is open.
cocos2d::Size designSize();
cocos2d::Node* runningScene();

// Gives the widget the focus flag (and the highlight where the focus shows:
// in key mode, and in a dialog under the mouse too); takes both away.
void focusOn(cocos2d::ui::Widget* widget);
void unfocus(cocos2d::ui::Widget* widget);

// The nearest focusable widget of the running context in that direction
// from `from`: first in the band the widget spans, then (with `widen`) in
// the whole half of the screen.
cocos2d::ui::Widget* findInDirection(FocusMove move, cocos2d::ui::Widget* from, bool widen);

// Ends the key repeat and its timer.
void endTurbo();

} // namespace focus_internal
