#pragma once

#include <string>
#include <vector>

#include "api/records/commerce.h"

// The discount badge of a game tile, the same on every list that shows
// prices: the largest reduction over all of the game's price points, gold
// and coin pairs alike, in whole percent, rounded half down (20.6 gives 21,
// 20.5 gives 20).
class GameDiscount {
public:
    // The reduction of one pair in percent (negative for a price above its
    // origin); 0 when the pair does not count: no origin price, or no
    // current price given.
    static int percentOf(int current, bool currentGiven, int origin);
    // The largest positive reduction of the points, 0 when none is reduced.
    static int bestPercent(const std::vector<ptc::chargepoint_entity>& points);
    // The badge for a reduction: "game_discount_lab" with the price left in
    // tenths ((100 - best) / 10, as a real), or in whole percent (100 - best)
    // on the English and partner editions. Empty for no reduction.
    static std::string label(int best);
    // label(bestPercent(points)).
    static std::string labelOf(const std::vector<ptc::chargepoint_entity>& points);
};
