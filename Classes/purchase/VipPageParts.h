// What the two VIP privilege pages share: the keys of their hint bar and the
// channel without the pages (their back icon, title and hint bar are every
// page's, ui/PageHeader.h).
#pragma once

#include <string>

namespace vip_page {

constexpr int kKeyA = 1004;
constexpr int kKeyB = 1005;
constexpr int kKeyRB = 1016;
// The channel whose build does not offer the privilege pages.
constexpr const char* kNoVipPagesChannel = "saltero";

// True on the channel without the privilege pages.
bool pagesNotOffered();

}  // namespace vip_page
