#pragma once

// What an account owns, kept in one place for every handler that sells,
// gives, lists or checks it:
//   - the shop centre's goods: the catalogue's "shop_owned" (account id ->
//     goods ids), of which the goods of the title tab are the account's
//     titles and those of the skin tab its skins, beside the titles and
//     skins of the user information data that every account has;
//   - what the other handlers keep with the goods themselves (a save
//     serial's "is_buy", a ninja skin's days, an arena goods' "permanent").
// The stored lists are those an older state folder holds, so its purchases
// stay the account's.

#include <json/value.h>

#include <string>

#include "LocalService.h"

namespace localservice {
namespace ledger {

// Shop goods (a record of a shop tab): bought, or marked owned by the data
// for every account.
bool ownsGoods(Call& call, long long accountId, const Json::Value& goods);
void grantGoods(Call& call, long long accountId, const Json::Value& goods);

// The account's titles (ptc::account_title_entity records) and skins
// (ptc::skin records).
Json::Value titlesOf(Call& call, long long accountId);
Json::Value skinsOf(Call& call, long long accountId);
// The address of a skin's sheet, which the media server cuts from the
// skin's picture (the user information handlers serve it); empty for the
// default look, which has none.
std::string skinSheetUrl(Call& call, const std::string& skinId);

}  // namespace ledger
}  // namespace localservice
