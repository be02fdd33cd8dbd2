// The header of the two VIP privilege pages: the back icon, the title and
// the bar of gamepad key hints, where every full-screen page has them.
#pragma once

#include <initializer_list>
#include <string>

namespace cocos2d {
namespace ui {
class ImageView;
class Text;
}  // namespace ui
}  // namespace cocos2d
class JoystickTipsWidget;

namespace vip_page {

constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
// The channel whose build does not offer the privilege pages.
constexpr const char* kNoVipPagesChannel = "saltero";

cocos2d::ui::ImageView* backIcon();
cocos2d::ui::Text* title(const std::string& text);
JoystickTipsWidget* keyHints(std::initializer_list<int> keys);
// True on the channel without the privilege pages.
bool pagesNotOffered();

}  // namespace vip_page
