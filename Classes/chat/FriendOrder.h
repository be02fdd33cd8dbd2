#pragma once

#include "api/records/account.h"

// The order of the friend lists: users in a game first, then online users,
// each group by VIP level and then SVIP level, highest first. A strict
// ordering for std::sort (which need not keep equal users in place).
namespace friend_order {

inline bool before(const ptc::userinfo& a, const ptc::userinfo& b) {
    const bool aPlays = !a.gamestatus().empty();
    const bool bPlays = !b.gamestatus().empty();
    if (aPlays != bPlays) return aPlays;
    if (!aPlays && a.online() != b.online()) return a.online() > b.online();
    if (a.vip_level() != b.vip_level()) return a.vip_level() > b.vip_level();
    return a.svip_level() > b.svip_level();
}

} // namespace friend_order
