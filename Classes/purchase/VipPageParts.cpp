/*
 * Compares the running build's channel name with the one excluded channel.
 */
#include "purchase/VipPageParts.h"

#include "core/Global.h"

namespace vip_page {

bool pagesNotOffered() { return Global::getChannelName() == kNoVipPagesChannel; }

}  // namespace vip_page
