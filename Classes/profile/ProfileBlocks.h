// The pieces every block of the profile page's row is made of: the block
// with its title (and the place of the picture a skin may give the title),
// and the page's buttons.
#pragma once

#include <string>

#include "math/CCGeometry.h"

class TitleColorButton;
namespace cocos2d::ui {
class Layout;
}  // namespace cocos2d::ui

namespace profile_blocks {

// A block of the row, named, with its title text at the top left and the
// hidden title picture ("titlePicture") at the same place.
cocos2d::ui::Layout* titledBlock(const std::string& name, const cocos2d::Size& size, const std::string& titleKey);
// A 280 x 80 button of the page's look.
TitleColorButton* pageButton(const std::string& title, const cocos2d::Vec2& position);

}  // namespace profile_blocks
