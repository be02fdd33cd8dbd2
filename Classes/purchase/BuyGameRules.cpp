/*
 * Works out prices, coupons, discounts and terms from charge point records. The functions keep no
 * state, and pickCoupon alone writes into the record it is given. Where a function takes a kind,
 * kCoinTime selects the coin fields and the other kinds the gold fields. The row functions and the
 * confirmation choose their prices separately, so a change to one does not carry over to the
 * other.
 */
#include "purchase/BuyGameRules.h"

#include <algorithm>

#include "catalogue/GameDiscount.h"
#include "core/Utils.h"
#include "detail/GameDetailLayer.h"

namespace buy_game {

namespace {

constexpr int kDaySeconds = 86400;
// The type_weight of what the player owns, on shop goods and charge points alike.
constexpr int kOwnedWeight = 3;

}  // namespace

std::string pickCoupon(ptc::chargepoint_entity& point) {
    if (point.buy_way() != "coupon") return std::string();
    // Coupons are matched by price, not by id: with less_gold 80 and coupons of gold 100 and 80,
    // the second is taken. The id is written in place, so a caller that wants its record unchanged
    // passes a copy.
    for (const ptc::chargepoint_coupon_entity& coupon : point.coupon()) {
        if (coupon.gold() == point.less_gold()) {
            point.set_user_coupon_id(coupon.user_coupon_id());
            return "," + coupon.title();
        }
    }
    return std::string();
}

int confirmationPrice(const ptc::chargepoint_entity& point, int kind) {
    if (kind == kCoinTime) return point.coin();
    // Presence decides here, while lowBalancePrice looks at the value: a less_gold that is present
    // but 0 gives 0 here and gold there.
    return point.has_less_gold() ? point.less_gold() : point.gold();
}

int lowBalancePrice(const ptc::chargepoint_entity& point) {
    return point.less_gold() > 0 ? point.less_gold() : point.gold();
}

ptc::chargepoint_entity lowBalanceChargepoint(const ptc::chargepoint_entity& point) {
    // The coupon is looked up by this price whatever buy_way says. With gold 100, less_gold 80,
    // rmb 10 and a coupon of gold 80 and rmb 8, the copy has gold 80, rmb 8 and that coupon's id.
    const int price = lowBalancePrice(point);
    int rmb = point.rmb();
    int couponId = -1;
    for (const ptc::chargepoint_coupon_entity& coupon : point.coupon()) {
        if (coupon.gold() == price) {
            couponId = coupon.user_coupon_id();
            rmb = coupon.rmb();
            break;
        }
    }
    ptc::chargepoint_entity adjusted = point;
    adjusted.set_rmb(rmb);
    adjusted.set_user_coupon_id(couponId);
    adjusted.set_gold(price);
    return adjusted;
}

int tileDiscount(const ptc::chargepoint_entity& package) {
    return std::max(0, GameDiscount::percentOf(package.gold(), package.has_gold(), package.origin_gold()));
}

int bestPackDiscount(const std::vector<ptc::chargepoint_entity>& points) {
    // Starting at 0 makes an empty bundle, or one without reductions, end at 0.
    int best = 0;
    for (const ptc::chargepoint_entity& point : points) {
        best = std::max(best, GameDiscount::percentOf(point.raw_gold(), point.has_raw_gold(), point.origin_gold()));
    }
    return best;
}

std::string discountLabel(int percent) { return GameDiscount::label(percent); }

// A package's description is written like a game's, and reads the same.
std::string cleanDescription(std::string text) { return GameDetailLayer::cleanHtml(text); }

bool rowShowsDiscount(const ptc::chargepoint_entity& point, int kind) {
    if (kind == kCoinTime) return point.coin() != point.origin_coin();
    return point.gold() != point.origin_gold();
}

int rowPrice(const ptc::chargepoint_entity& point, int kind) {
    if (kind == kCoinTime) return point.coin();
    // less_gold counts only on a reduced row: gold 90 of 100 with less_gold 80 shows 80.
    if (rowShowsDiscount(point, kind) && point.has_less_gold()) return point.less_gold();
    return point.gold();
}

int rowOriginPrice(const ptc::chargepoint_entity& point, int kind) {
    return kind == kCoinTime ? point.origin_coin() : point.origin_gold();
}

int panelPrice(const ptc::chargepoint_entity& point, int kind) {
    return kind == kCoinTime ? point.coin() : point.gold();
}

std::string rowTerm(const ptc::chargepoint_entity& point, int kind) {
    if (!point.show_name_end().empty()) return point.show_name_end();
    const int seconds = point.deadline_time_increase();
    // Tested before the check for no term, so a card of 0 seconds reads as 0 days and not as for
    // good. The division drops the rest: 90000 seconds are 1 day.
    if (kind == kPointCard) return Utils::formatLocalized("buygamescen_buypoint_card_time_lab", seconds / kDaySeconds);
    if (seconds <= 0) return Utils::getString("buygamescen_forever_lab");
    if (seconds < kDaySeconds) {
        return Utils::formatLocalized("buygamescen_buygame_hours_lab", Utils::formatDuration(seconds));
    }
    return Utils::formatLocalized("buygamescen_buygame_time_lab", seconds / kDaySeconds);
}

bool ownedByPlayer(const ptc::chargepoint_entity& point) { return point.type_weight() == kOwnedWeight; }

bool playerOwnsGame(const ptc::game_entity& game) {
    return std::any_of(game.chargepoints().begin(), game.chargepoints().end(), ownedByPlayer);
}

}  // namespace buy_game
