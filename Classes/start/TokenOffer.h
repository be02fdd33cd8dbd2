// The offer of special-ninja tokens after the lobby refused a join for the
// lack of them: the web API's two packs in the token dialog, the purchase
// of the one clicked and, when the gold does not reach, the way to
// recharging. UI thread.
#pragma once

#include "api/records/commerce.h"

void offerNinjaTokens();
// Buys one pack with gold.
void buyNinjaTokens(ptc::chargepoint_entity point);
