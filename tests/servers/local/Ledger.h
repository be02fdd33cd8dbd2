#pragma once

// What an account owns, kept in one place for every handler that sells,
// gives, lists or checks it:
//   - the games bought for good: the catalogue's "owned" (account id -> game ids);
//   - the shop centre's goods: the catalogue's "shop_owned" (account id ->
//     goods ids), of which the goods of the title tab are the account's
//     titles and those of the skin tab its skins, beside the titles and
//     skins of the user information data that every account has;
//   - what the other handlers keep with the goods themselves (a save
//     serial's "is_buy", a ninja skin's days, an arena goods' "permanent").
// The stored lists are those an older state folder holds, so its purchases
// stay the account's.
//
// And what an account paid: every charge is a row of the payment history's
// coin spending (the recharge data's "history"."coin"), newest first.

#include <json/value.h>

#include <string>

#include "LocalService.h"

namespace localservice {
namespace ledger {

bool ownsGame(Call& call, long long accountId, long long gameId);
void grantGame(Call& call, long long accountId, long long gameId);

// Shop goods (a record of a shop tab): bought, or marked owned by the data
// for every account.
bool ownsGoods(Call& call, long long accountId, const Json::Value& goods);
void grantGoods(Call& call, long long accountId, const Json::Value& goods);

// The name of the shop tab that sells the goods ("皮肤"); empty when none does.
std::string shopTabOf(Call& call, const Json::Value& goods);

// The account's titles (ptc::account_title_entity records) and skins
// (ptc::skin records).
Json::Value titlesOf(Call& call, long long accountId);
Json::Value skinsOf(Call& call, long long accountId);
// The address of a skin's sheet, which the media server cuts from the
// skin's picture (the user information handlers serve it); empty for the
// default look, which has none.
std::string skinSheetUrl(Call& call, const std::string& skinId);

// A game record (of a list, a detail page, a coupon or a bundle) as the
// account sees it: a game it owns never runs out of time, and the charge
// point that sells the game itself reads as owned (type_weight 3, as owned
// shop goods do), for the pages to show it owned and not for sale.
Json::Value gameSeenBy(Call& call, long long accountId, Json::Value game);
// The charge point sells the game itself, for good (not play time, a
// card or a package).
bool sellsGameForGood(const Json::Value& chargepoint);

// A membership period on top of what is left of the current one: `level`,
// `until` and `expired` name the user record's fields ("vip_level",
// "vip_valid_time", "is_vip_expire", or their SVIP ones).
void extendMembership(Json::Value& user, const char* level, const char* until, const char* expired,
                      long long seconds);

// One charge of the account in its coin spending: what was bought (its
// name, kind and charge point) and what it cost in the currency ("gold",
// "coin" or "bean").
struct Charge {
    std::string name;
    std::string kind;
    long long chargepointId = -1;
    std::string currency = "gold";
    long long amount = 0;
};
void recordCharge(Call& call, long long accountId, const Charge& charge);

}  // namespace ledger
}  // namespace localservice
