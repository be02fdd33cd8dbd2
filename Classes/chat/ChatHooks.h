// What the chat pages open of the subsystems above them: the gift dialogs
// of the purchase pages. The purchase pages fill them from their register
// function at launch; an empty hook shows nothing. UI thread.
#pragma once

#include <functional>
#include <vector>

#include "api/records/all.h"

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
};

ChatHooks& chatHooks();
