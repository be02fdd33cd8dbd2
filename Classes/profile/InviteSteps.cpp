/*
 * Turns a step index and an invited user's record into what is shown for that step. stateOf reads
 * the step's state, and a caller can pass that number on to pictureOf, stateKey and stateColour;
 * ruleOf picks the matching reward rule by the same index. Nothing is stored here, so the
 * functions can be called in any order.
 */
#include "profile/InviteSteps.h"

#include "profile/InviteParts.h"

namespace invite_steps {

namespace {

struct Step {
    const char* notReached;
    const char* reached;
};
// Indexed by step, so the rows must keep the order of the cases in stateOf and ruleOf.
const Step kSteps[kCount] = {
    {"invite_bind_phone_normal.png", "invite_bind_phone_finish.png"},
    {"invite_level_normal.png", "invite_level_finial.png"},
    {"invite_buy_svip_normal.png", "invite_buy_svip_finial.png"},
    {"invite_recharge_gold_normal.png", "invite_recharge_gold_finish.png"},
};

}  // namespace

int stateOf(const ptc::invite_user_entity& user, int step) {
    switch (step) {
        case 0: return user.bind_mobile();
        case 1: return user.level();
        case 2: return user.vip();
        case 3: return user.buy_game();
        default: return -1;
    }
}

ptc::invite_reward_entity ruleOf(const ptc::invite_reward_set_entity& rules, int step) {
    switch (step) {
        case 0: return rules.bind_mobile();
        case 1: return rules.level();
        case 2: return rules.vip();
        case 3: return rules.buy_game();
        default: return {};
    }
}

// Step 1 gives invite_level_normal.png in state 0, invite_level_finial.png in state 1 and the
// picture shared by the four steps in state 2. The range check comes first, so index 4 gives an
// empty string even when collected.
std::string pictureOf(int step, int state) {
    if (step < 0 || step >= kCount) return {};
    if (state == kCollected) return "invite_finish_icon.png";
    return state == kReachable ? kSteps[step].reached : kSteps[step].notReached;
}

// A state other than 1 or 2, including the -1 of a bad index, falls through to the not-passed key.
std::string stateKey(int state) {
    if (state == kCollected) return "invite_geted_award_lab";
    return state == kReachable ? "invite_no_get_award_lab" : "invite_nopass_award_lab";
}

cocos2d::Color4B stateColour(int state) {
    return state == kReachable ? invite_parts::kGreen : invite_parts::kGrey;
}

bool allCollected(const ptc::invite_user_entity& user) {
    for (int step = 0; step < kCount; ++step) {
        if (stateOf(user, step) != kCollected) return false;
    }
    return true;
}

// One reachable step is enough: states 2, 2, 1, 0 give true here and false in allCollected, while
// 2, 2, 2, 2 give the reverse.
bool collectable(const ptc::invite_user_entity& user) {
    for (int step = 0; step < kCount; ++step) {
        if (stateOf(user, step) == kReachable) return true;
    }
    return false;
}

}  // namespace invite_steps
