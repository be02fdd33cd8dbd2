/*
 * Answers what an account owns and writes down what it gains or pays, working straight on the
 * service's shared state through call.data(). Ownership is a list of ids per account: the check
 * functions search it, the grant functions append to it after the same check, and the title and
 * skin lists are built from it on each request. Granting and recording a charge are separate steps
 * that do not call each other, and neither touches a balance. Nothing here takes a lock;
 * LocalService::answer already holds the state mutex while a handler runs.
 */
#include "Ledger.h"

#include <json/reader.h>

#include <algorithm>
#include <memory>
#include <string>

namespace localservice {
namespace ledger {

namespace {

// The types of the shop tabs whose goods the user pages wear.
constexpr int kTitleTab = 1;
constexpr int kSkinTab = 2;
// The charge point of a game that sells the game itself.
constexpr int kGameItself = 1;

// A null or empty list holds nothing, and entries that are not whole numbers are skipped, so
// asInt64 cannot throw on them.
bool holdsId(const Json::Value& list, long long id) {
    for (const auto& each : list) {
        if (each.isIntegral() && each.asInt64() == id) return true;
    }
    return false;
}

// Gives -1 for goods without a whole-number id; callers test for a negative id before they search
// or store. An id of 0 counts as real here, unlike for games.
long long goodsId(const Json::Value& goods) {
    const Json::Value& info = goods["goods_info"];
    return info.isObject() && info["id"].isIntegral() ? info["id"].asInt64() : -1;
}

// The shop tab (a record of "shop_tabs") that sells the goods, by their id;
// null when none does.
const Json::Value* tabOf(Call& call, const Json::Value& goods) {
    const long long id = goodsId(goods);
    if (id < 0) return nullptr;
    Json::Value& catalogue = call.data("catalogue");
    const Json::Value& tabs = catalogue["shop_goods"];
    if (!tabs.isObject()) return nullptr;
    // Tabs are searched in the order of their member names, and the first one holding the id
    // decides.
    for (const std::string& tab : tabs.getMemberNames()) {
        if (!tabs[tab].isArray()) continue;
        for (const Json::Value& each : tabs[tab]) {
            if (goodsId(each) != id) continue;
            for (const Json::Value& known : catalogue["shop_tabs"]) {
                // Members of "shop_goods" are named by the tab's id as text, so a tab record with
                // id 2 matches the member "2". The pointer leads into the live catalogue, not to a
                // copy.
                if (known.isObject() && known.get("id", -1).asString() == tab) return &known;
            }
            // The goods were found but no record describes their tab; later tabs are not tried.
            return nullptr;
        }
    }
    return nullptr;
}

// Every goods of the shop tabs of that type that the account owns.
template <class F>
void eachOwnedGoodsOfTab(Call& call, long long accountId, int tabType, F f) {
    Json::Value& catalogue = call.data("catalogue");
    const Json::Value& tabs = catalogue["shop_goods"];
    if (!tabs.isObject()) return;
    for (const Json::Value& tab : catalogue["shop_tabs"]) {
        if (!tab.isObject() || tab.get("type", 0).asInt() != tabType) continue;
        // A tab record without goods of its own reads as null through the const reference and is
        // skipped, without adding a member to the catalogue.
        const Json::Value& goods = tabs[tab.get("id", -1).asString()];
        if (!goods.isArray()) continue;
        for (const Json::Value& each : goods) {
            if (ownsGoods(call, accountId, each)) f(each["goods_info"]);
        }
    }
}

// The skin's colours, which the shop keeps as JSON text; none when the text
// is no JSON object.
Json::Value coloursOf(const Json::Value& info) {
    const std::string text = info.get("color", "").asString();
    Json::Value colours(Json::objectValue);
    if (text.empty()) return colours;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    std::string errors;
    // Text that does not parse leaves the result an empty object rather than failing the page.
    // Members that are not strings are dropped: {"a": "#fff", "b": 3} gives just "a".
    if (reader->parse(text.data(), text.data() + text.size(), &parsed, &errors) && parsed.isObject()) {
        for (const std::string& name : parsed.getMemberNames()) {
            if (parsed[name].isString()) colours[name] = parsed[name];
        }
    }
    return colours;
}

std::string textOr(const Json::Value& record, const char* key, const std::string& fallback) {
    const std::string text = record.get(key, "").asString();
    return text.empty() ? fallback : text;
}

}  // namespace

// The id is tested first because perAccount creates an empty list for an account it does not know,
// so even this question can add to the state.
bool ownsGame(Call& call, long long accountId, long long gameId) {
    return gameId > 0 && holdsId(perAccount(call.data("catalogue")["owned"], accountId), gameId);
}

// Granting twice leaves one entry, since an owned game returns early.
void grantGame(Call& call, long long accountId, long long gameId) {
    if (gameId <= 0 || ownsGame(call, accountId, gameId)) return;
    perAccount(call.data("catalogue")["owned"], accountId).append(Json::Int64(gameId));
}

// The mark in the data wins before any id is read, so goods marked this way count as owned even
// without an id.
bool ownsGoods(Call& call, long long accountId, const Json::Value& goods) {
    if (goods["chargepoint"].get("type_weight", 0).asInt() == kShopOwnedWeight) return true;
    const long long id = goodsId(goods);
    return id >= 0 && holdsId(perAccount(call.data("catalogue")["shop_owned"], accountId), id);
}

// Goods the data marks as owned for everyone are not written to the account's list, because
// ownsGoods already says yes.
void grantGoods(Call& call, long long accountId, const Json::Value& goods) {
    const long long id = goodsId(goods);
    if (id < 0 || ownsGoods(call, accountId, goods)) return;
    perAccount(call.data("catalogue")["shop_owned"], accountId).append(Json::Int64(id));
}

std::string shopTabOf(Call& call, const Json::Value& goods) {
    const Json::Value* tab = tabOf(call, goods);
    return tab ? tab->get("name", "").asString() : std::string();
}

// Copies the shared titles first, then adds the bought ones, so the caller may change the result
// without touching the state.
Json::Value titlesOf(Call& call, long long accountId) {
    Json::Value titles(Json::arrayValue);
    for (const Json::Value& title : call.data("userinfo")["titles"]) titles.append(title);
    // A title of the shop is worn by its goods' id, with the goods' picture
    // over the avatar; it is the buyer's for good.
    eachOwnedGoodsOfTab(call, accountId, kTitleTab, [&titles](const Json::Value& info) {
        Json::Value title(Json::objectValue);
        title["account_title_id"] = info["id"];
        title["account_title_name"] = info.get("name", "");
        title["account_title_image"] = info.get("image", "");
        title["account_title_gif_image"] = info.get("gif_image", "");
        title["deadline"] = 0;
        titles.append(title);
    });
    return titles;
}

Json::Value skinsOf(Call& call, long long accountId) {
    Json::Value skins(Json::arrayValue);
    for (const Json::Value& skin : call.data("userinfo")["skins"]) skins.append(skin);
    // The skin id of the shop is a number; the skin pages name skins by text.
    // Goods an older state keeps without a sheet picture lend theirs.
    eachOwnedGoodsOfTab(call, accountId, kSkinTab, [&call, &skins](const Json::Value& info) {
        // Skin goods without a numeric skin id cannot be worn by id, so they are left out of the
        // list.
        if (!info["skin_id"].isIntegral()) return;
        Json::Value skin(Json::objectValue);
        skin["skin_id"] = std::to_string(info["skin_id"].asInt64());
        skin["skin_name"] = info.get("skin_name", "");
        skin["color"] = coloursOf(info);
        skin["pic_url"] = textOr(info, "pic_url", info.get("image", "").asString());
        skin["plist_url"] = skinSheetUrl(call, skin["skin_id"].asString());
        skin["update_time"] = "0";
        skin["deadline"] = "0";
        skins.append(skin);
    });
    return skins;
}

// Builds the address from the id alone and does not check that a sheet exists: "12" gives
// "/skins/12.plist" under the media address.
std::string skinSheetUrl(Call& call, const std::string& skinId) {
    if (skinId.empty() || skinId == "default") return std::string();
    return call.service().mediaUrl() + "/skins/" + skinId + ".plist";
}

bool sellsGameForGood(const Json::Value& chargepoint) {
    return chargepoint.isObject() && chargepoint.get("type", 0).asInt() == kGameItself;
}

// Takes the record by value, so the owned marks land on the answer's copy and not on the catalogue
// shared by all accounts. A record without a game_id reads as -1, which no account owns, and comes
// back unchanged.
Json::Value gameSeenBy(Call& call, long long accountId, Json::Value game) {
    if (!ownsGame(call, accountId, game.get("game_id", -1).asInt64())) return game;
    game["expired"] = 0;
    if (game["chargepoints"].isArray()) {
        for (Json::Value& point : game["chargepoints"]) {
            if (sellsGameForGood(point)) point["type_weight"] = kShopOwnedWeight;
        }
    }
    return game;
}

void extendMembership(Json::Value& user, const char* level, const char* until, const char* expired,
                      long long seconds) {
    // Counts from the later of now and the current end. With now 1000 and 300 seconds bought, an
    // end of 1500 becomes 1800, while a lapsed end of 400 becomes 1300.
    const long long from = std::max<long long>(nowSeconds(), user.get(until, 0).asInt64());
    // Raises a missing or zero level to 1 and keeps a higher one.
    user[level] = std::max(1, user.get(level, 0).asInt());
    user[until] = static_cast<Json::Int>(from + seconds);
    user[expired] = 0;
}

void recordCharge(Call& call, long long accountId, const Charge& charge) {
    Json::Value& recharge = call.data("recharge");
    // Numbered after the demo's own rows (C000 and on), in one run and the next.
    const long long number = std::max<long long>(100, recharge.get("next_charge", 100).asInt64());
    // The counter is stored with the data, so the next charge takes the next number: C100, then
    // C101.
    recharge["next_charge"] = Json::Int64(number + 1);
    Json::Value row(Json::objectValue);
    row["order_id"] = "C" + std::to_string(number);
    for (const char* currency : {"bean", "coin", "gold"}) {
        // Each row carries all three currencies: 500 in gold gives bean 0, coin 0, gold 500. A
        // currency of another name would leave all three at 0.
        row[currency] = Json::Int64(charge.currency == currency ? charge.amount : 0);
    }
    row["chargepoint_id"] = Json::Int64(charge.chargepointId);
    row["create_time"] = Json::Int64(nowSeconds());
    row["chargepoint_type"] = charge.kind;
    row["chargepoint_name"] = charge.name;
    // Inserted at the front because the history is kept newest first; the "coin" list takes the
    // row whatever its currency.
    perAccount(recharge["history"]["coin"], accountId).insert(0, row);
}

}  // namespace ledger
}  // namespace localservice
