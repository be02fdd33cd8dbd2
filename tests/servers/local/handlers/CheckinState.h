// The daily sign-in state of an account, shared by the sign-in calls and the
// wallet answer.
#pragma once

#include <json/value.h>

namespace localservice {

class Call;

// {"days", "signed_today", "missed"}, made on the first use.
Json::Value& checkinState(Call& call, const Json::Value* user);
// What making the missed days up costs in gold and gives in coins and
// experience.
int checkinPrice(const Json::Value& state);
int checkinGiftCoin(const Json::Value& state);
int checkinGiftExp(const Json::Value& state);

}  // namespace localservice
