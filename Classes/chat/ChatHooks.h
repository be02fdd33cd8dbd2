// What the chat pages reach of the subsystems above them: the gift dialogs
// of the purchase pages and the join of the room a friend's invitation
// names (the start chain). Those subsystems fill them from their register
// functions at launch (registerPurchasePages, registerStartPages); an empty
// hook shows nothing, and a confirmed invitation goes no further. UI thread.
#pragma once

#include <functional>
#include <vector>

#include "api/records/all.h"
#include "tarnix/lobby/GlsRecords.h"

struct ChatHooks {
    // The VIP gift for a friend: the SVIP and VIP price points; the chosen
    // one goes back with its receiver.
    std::function<void(std::vector<ptc::chargepoint_entity> svipList, std::vector<ptc::chargepoint_entity> vipList,
                       ptc::userinfo receiver,
                       std::function<void(ptc::chargepoint_entity point, ptc::userinfo receiver)> onChosen)>
        showVipGift;
    // A game's price points as a gift for a friend; the chosen one goes back.
    std::function<void(std::vector<ptc::chargepoint_entity> chargepoints, ptc::userinfo receiver,
                       std::function<void(ptc::chargepoint_entity point)> onChosen)>
        showGameGift;
    // The room join's pre-start chain with the invitation's game, region and
    // password; the game scene opens at its end, then `gameOpened` runs.
    std::function<void(const Tarnix::GlsRoomRecord& room, const ptc::chat_message_entity& invite,
                       std::function<void()> gameOpened)>
        joinInvitedRoom;
};

ChatHooks& chatHooks();
