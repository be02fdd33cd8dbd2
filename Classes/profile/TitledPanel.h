#pragma once

#include <string>

#include "math/CCGeometry.h"
#include "ui/WidgetsForward.h"

namespace video_panel {

// A video dialog's content: the nine-slice panel of the size with, from
// `titleBottom` up, a 77-high title bar as wide as the panel and the title
// centred in it (36 points, tag DialogPanel::kTagTitle).
cocos2d::ui::Layout* makeTitled(const cocos2d::Size& size, float titleBottom, const std::string& title);

}  // namespace video_panel
