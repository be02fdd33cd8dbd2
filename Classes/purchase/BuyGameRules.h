// The price rules that the buy-game page, its items and the package pages
// share: which coupon a purchase takes, the price a confirmation names,
// the price and coupon of a recharge for a charge point the balance does
// not cover, the discounts of package tiles and of a bundle, and the
// description text of a package without its markup; the term a row names
// and what the player owns already.
#pragma once

#include <string>
#include <vector>

#include "api/records/catalogue.h"
#include "api/records/commerce.h"

namespace buy_game {

// Purchase kinds of the buy-game page's panels and rows.
enum Kind : int {
    kGoldTime = 0,   // play time with gold
    kPointCard = 1,  // a point card bought with gold
    kCoinTime = 2,   // play time with coins
};

// When the charge point is bought "coupon"-wise (exactly that word), the
// first coupon whose gold equals its less_gold: its user_coupon_id goes
// into the charge point and the result is "," and the coupon's title, to
// end the confirmation with. Otherwise the charge point stays as it is and
// the result is empty.
std::string pickCoupon(ptc::chargepoint_entity& point);

// What the confirmation asks for: coins on a coin row, else less_gold when
// the record carries it, else gold.
int confirmationPrice(const ptc::chargepoint_entity& point, int kind);

// The gold a recharge has to cover: less_gold when above 0, else gold.
int lowBalancePrice(const ptc::chargepoint_entity& point);

// The charge point a recharge pays for: gold at the low-balance price, and
// the money price and coupon of the first coupon of that price (the point's
// own rmb and no coupon, -1, without one).
ptc::chargepoint_entity lowBalanceChargepoint(const ptc::chargepoint_entity& point);

// The reduction of a package tile in whole percent (gold of origin_gold,
// rounded as the catalogue's badges are); 0 for none or a rise.
int tileDiscount(const ptc::chargepoint_entity& package);

// The best reduction of a bundle's charge points (raw_gold of origin_gold).
int bestPackDiscount(const std::vector<ptc::chargepoint_entity>& points);

// "game_discount_lab" for a reduction; empty for 0.
std::string discountLabel(int percent);

// A package description as plain text: "<p>" becomes four spaces, "</p>"
// and "<br />" go, "&nbsp;" is a space and the typographic quotes straight
// ones.
std::string cleanDescription(std::string text);

// Whether a row of the kind shows a reduced price, the price it shows and
// the undiscounted one struck through beside it.
bool rowShowsDiscount(const ptc::chargepoint_entity& point, int kind);
int rowPrice(const ptc::chargepoint_entity& point, int kind);
int rowOriginPrice(const ptc::chargepoint_entity& point, int kind);

// The price that gives a charge point a row on a panel of the kind.
int panelPrice(const ptc::chargepoint_entity& point, int kind);

// What a row names after its charge point: the record's own end of the
// name, else the term. A point card counts whole days; play time counts
// them too from a day on, and under a day its hours or minutes, while the
// game itself (no term) is for good, as the purchase dialogs' cards say.
std::string rowTerm(const ptc::chargepoint_entity& point, int kind);

// The player owns what the charge point sells (the service marks it as it
// marks owned shop goods), so it is not for sale to him; and a game of
// which he owns the game itself.
bool ownedByPlayer(const ptc::chargepoint_entity& point);
bool playerOwnsGame(const ptc::game_entity& game);

}  // namespace buy_game
