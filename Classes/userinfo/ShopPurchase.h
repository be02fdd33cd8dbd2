#pragma once

#include <functional>

#include "api/records/all.h"

// The purchase both profile shop dialogs share: the goods' charge point
// bought with gold over the running scene. A purchase runs `onBought` with
// the dialog's copy of the goods; a balance too low (-108) offers to
// recharge with the amount missing. Other refusals are the purchase
// service's to show.
namespace profile_shop {

void buyWithGold(const ptc::goods_entity& goods, std::function<void(const ptc::goods_entity&)> onBought);

// The balance message: the amount missing, cancel, and recharge, which
// opens the recharge page.
void offerRecharge(int missing);

}  // namespace profile_shop
