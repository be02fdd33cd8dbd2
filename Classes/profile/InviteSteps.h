// The four reward steps of an invited user (bind a phone, reach a level, buy
// SVIP, a purchase), their pictures and the states the server keeps for each.
#pragma once

#include <string>

#include "api/records/account.h"
#include "api/records/calls_social.h"
#include "base/ccTypes.h"

namespace invite_steps {

constexpr int kCount = 4;
constexpr int kCollected = 2;
constexpr int kReachable = 1;

// The user's state of the step (0..3); -1 for another index.
int stateOf(const ptc::invite_user_entity& user, int step);
// The reward rule of the step; an empty rule for another index.
ptc::invite_reward_entity ruleOf(const ptc::invite_reward_set_entity& rules, int step);
// The sheet picture of the step in the state.
std::string pictureOf(int step, int state);
// "invite_geted_award_lab", "invite_no_get_award_lab" or "invite_nopass_award_lab".
std::string stateKey(int state);
cocos2d::Color4B stateColour(int state);

bool allCollected(const ptc::invite_user_entity& user);
bool collectable(const ptc::invite_user_entity& user);

}  // namespace invite_steps
