#include "catalogue/GameDiscount.h"

#include <algorithm>

#include "core/Utils.h"

int GameDiscount::percentOf(int current, bool currentGiven, int origin) {
    // An absent current price reads -1, which would pass for a reduction
    // beyond 100 %.
    if (origin <= 0 || !currentGiven || current < 0) return 0;
    // Single precision on purpose: the service's own pages round the same
    // numbers the same way.
    const float reduction = 100.0f - static_cast<float>(current) / static_cast<float>(origin) * 100.0f;
    int percent = static_cast<int>(reduction);
    if (reduction * 10.0f - static_cast<float>(percent) * 10.0f > 5.0f) ++percent;
    return percent;
}

int GameDiscount::bestPercent(const std::vector<ptc::chargepoint_entity>& points) {
    int best = 0;
    for (const ptc::chargepoint_entity& point : points) {
        best = std::max(best, percentOf(point.raw_gold(), point.has_raw_gold(), point.origin_gold()));
        best = std::max(best, percentOf(point.raw_coin(), point.has_raw_coin(), point.origin_coin()));
    }
    return best;
}

std::string GameDiscount::label(int best) {
    if (best <= 0) return std::string();
    if (Utils::isEnglishChannel() || Utils::isPartnerChannel()) {
        return Utils::formatLocalized("game_discount_lab", 100 - best);
    }
    return Utils::formatLocalized("game_discount_lab", static_cast<double>(100 - best) / 10.0);
}

std::string GameDiscount::labelOf(const std::vector<ptc::chargepoint_entity>& points) {
    return label(bestPercent(points));
}
