// What the two VIP privilege pages share: the bar of gamepad key hints,
// its keys and the channel without the pages (their back icon and title
// are every page's, ui/PageHeader.h).
#pragma once

#include <initializer_list>
#include <string>

class JoystickTipsWidget;

namespace vip_page {

constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
// The channel whose build does not offer the privilege pages.
constexpr const char* kNoVipPagesChannel = "saltero";

JoystickTipsWidget* keyHints(std::initializer_list<int> keys);
// True on the channel without the privilege pages.
bool pagesNotOffered();

}  // namespace vip_page
