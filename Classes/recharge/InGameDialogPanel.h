// The frame the in-game payment dialogs share (the not-enough-money dialog
// and the four channels' payment dialogs): the full-screen shade, B to
// close, the dialog background at a size of the dialog's own and a title bar
// with "game_menu_move_game_no_money".
#pragma once

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

class Dialog;

namespace InGameDialogPanel {

constexpr float kTitleBarHeight = 77;

// The dialog's content, made and set; the title bar's bottom edge at
// titleBarBottom. Positions inside count from its bottom left corner.
cocos2d::ui::Layout* build(Dialog* dialog, const cocos2d::Size& size, float titleBarBottom);

}  // namespace InGameDialogPanel
