// The header every full-screen page shows top left: the back icon at
// (106, 994) and the page's title beside it, grey, 40 points.
#pragma once

#include <string>

namespace cocos2d {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace cocos2d

namespace page_header {

cocos2d::ui::ImageView* backIcon();
cocos2d::ui::Text* title(const std::string& text);

}  // namespace page_header
