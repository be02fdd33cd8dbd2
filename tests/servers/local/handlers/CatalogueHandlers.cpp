// The catalogue: categories, game lists by category, the user's games and
// favourites, one game's full record, recently played games, suggestions and
// the search lists, and the shop centre's tabs and goods. The installer also
// gives the lobby every game.
#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace localservice {

namespace {

Json::Value& games(Call& call) { return call.data("catalogue")["games"]; }

bool listed(const Json::Value& list, long long id) {
    if (!list.isArray()) return false;
    for (const auto& item : list) {
        if (item.isIntegral() && item.asInt64() == id) return true;
    }
    return false;
}

bool owns(Call& call, long long gameId) {
    const Json::Value* user = call.user();
    return user && ledger::ownsGame(call, idOf(user), gameId);
}

// A game as the asking account sees it (the ledger's view: a game it owns
// never runs out of time, and its charge point that sells the game itself
// reads as owned).
Json::Value asSeenBy(Call& call, Json::Value game) {
    const Json::Value* user = call.user();
    return user ? ledger::gameSeenBy(call, idOf(user), std::move(game)) : game;
}

// The list's game records as the account sees them.
Json::Value seenEach(Call& call, const Json::Value& list) {
    Json::Value seen(Json::arrayValue);
    for (const auto& game : list) seen.append(Call::shape("ptc::game_entity", asSeenBy(call, game)));
    return seen;
}

Json::Value gameList(Call& call, const Json::Value& list) {
    Json::Value body = ok();
    body["games"] = seenEach(call, list);
    return body;
}

// A game is listed under its "gamecategory_id"; its "category" is its kind
// (2: an arcade game).
Json::Value byCategory(Call& call) {
    const long long category = call.intParam("cat", -1);
    Json::Value chosen(Json::arrayValue);
    for (const auto& game : games(call)) {
        if (category <= 0 || game.get("gamecategory_id", -1).asInt64() == category) chosen.append(game);
    }
    return gameList(call, chosen);
}

// What the account owns and what it marked, owned first.
Json::Value myGames(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("catalogue");
    const Json::Value owned = perAccount(data["owned"], idOf(user));
    const Json::Value favourites = perAccount(data["favourites"], idOf(user));
    Json::Value chosen(Json::arrayValue);
    for (const auto* ids : {&owned, &favourites}) {
        for (const auto& id : *ids) {
            if (Json::Value* game = findById(games(call), "game_id", id.asInt64())) {
                if (!findById(chosen, "game_id", id.asInt64())) chosen.append(*game);
            }
        }
    }
    return gameList(call, chosen);
}

Json::Value gameInfo(Call& call) {
    const long long id = call.intParam("gameid", -1);
    Json::Value* game = findById(games(call), "game_id", id);
    if (!game) return failure(-1, "游戏不存在");
    Json::Value record = *game;
    if (Json::Value* detail = findById(call.data("catalogue")["game_details"], "game_id", id)) {
        for (const std::string& key : detail->getMemberNames()) record[key] = (*detail)[key];
    }
    record = asSeenBy(call, record);
    const Json::Value* user = call.user();
    Json::Value& data = call.data("catalogue");
    record["is_favorites"] = user && listed(perAccount(data["favourites"], idOf(user)), id) ? 1 : 0;
    if (owns(call, id)) record["is_free"] = 1;
    // Save serials on sale send the detail page's save button to the market.
    int onSale = 0;
    if (user) {
        for (const auto& serial : perAccount(call.data("saves")["serials"], idOf(user))) {
            if (serial.get("game_id", -1).asInt64() == id && serial.get("is_sale", 0).asInt() == 1) ++onSale;
        }
    }
    record["onsale_save_count"] = onSale;
    // The controls picture of the stream's start and of "操作说明" (the
    // game data's), unless the game has its own.
    for (const char* picture : {"control_pic", "room_pic"}) {
        if (record.get(picture, "").asString().empty()) record[picture] = call.data("game")[picture];
    }
    Json::Value regions(Json::arrayValue);
    for (const auto& region : call.data("regions")["regions"]) regions.append(region);
    record["region_list"] = regions;
    Json::Value body = ok();
    body["game"] = Call::shape("ptc::gameinfo_entity", record);
    return body;
}

Json::Value favourite(Call& call, bool add) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long id = call.intParam("game_id", -1);
    if (!findById(games(call), "game_id", id)) return failure(-1, "游戏不存在");
    Json::Value& list = perAccount(call.data("catalogue")["favourites"], idOf(user));
    Json::Value kept(Json::arrayValue);
    for (const auto& item : list) {
        if (item.asInt64() != id) kept.append(item);
    }
    if (add) kept.append(Json::Int64(id));
    list = kept;
    // The detail page shows the answer's message as its toast.
    Json::Value body = ok();
    body["msg"] = add ? "已加入收藏" : "已取消收藏";
    return body;
}

Json::Value played(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["games"] = Json::Value(Json::arrayValue);
    for (const auto& entry : perAccount(call.data("catalogue")["played"], idOf(user))) {
        Json::Value* game = findById(games(call), "game_id", entry.get("game_id", -1).asInt64());
        if (!game) continue;
        Json::Value record = *game;
        // The entry's own screenshot, when it has one; without it the client
        // shows the game's title picture.
        for (const std::string& key : entry.getMemberNames()) record[key] = entry[key];
        body["games"].append(Call::shape("ptc::history_game_entity", record));
    }
    return body;
}

// The most played games the account has not played yet.
Json::Value suggestions(Call& call) {
    const Json::Value* user = call.user();
    const Json::Value playedList = user ? perAccount(call.data("catalogue")["played"], idOf(user)) : Json::Value();
    Json::Value chosen(Json::arrayValue);
    for (const auto& game : games(call)) {
        const long long id = game.get("game_id", -1).asInt64();
        bool seen = false;
        for (const auto& entry : playedList) seen = seen || entry.get("game_id", -1).asInt64() == id;
        if (!seen) chosen.append(game);
    }
    Json::Value body = ok();
    body["games"] = Call::shapeEach("ptc::like_game_entity", pageOf(chosen, 1, 6));
    return body;
}

Json::Value searchable(Call& call) {
    Json::Value body = ok();
    body["data"] = seenEach(call, games(call));
    return body;
}

Json::Value mostPlayed(Call& call) {
    Json::Value sorted = games(call);
    std::vector<Json::Value> list(sorted.begin(), sorted.end());
    std::stable_sort(list.begin(), list.end(), [](const Json::Value& a, const Json::Value& b) {
        return a.get("all_played_user_num", 0).asInt64() > b.get("all_played_user_num", 0).asInt64();
    });
    Json::Value top(Json::arrayValue);
    for (std::size_t i = 0; i < list.size() && i < 8; ++i) top.append(list[i]);
    return gameList(call, top);
}

Json::Value hotSearches(Call& call) {
    Json::Value body = ok();
    const Json::Value& words = call.data("catalogue")["hot_searches"];
    body["tags"]["all_tags"] = words.isArray() ? words : Json::Value(Json::arrayValue);
    body["tags"]["auto_tags"] = words.isArray() ? words : Json::Value(Json::arrayValue);
    return body;
}

// Which game a search found, for the service's own hot-search ranking.
Json::Value searchReport(Call& call) {
    Json::Value& reports = call.data("catalogue")["search_reports"];
    Json::Value report;
    report["gameid"] = Json::Int64(call.intParam("gameid", -1));
    report["keyword"] = call.param("keyword");
    reports.append(report);
    return ok();
}

Json::Value categories(Call& call) {
    Json::Value body = ok();
    body["categories"] = call.data("catalogue")["categories"];
    return body;
}

Json::Value shopTabs(Call& call) {
    Json::Value body = ok();
    body["goods_type"] = Call::shapeEach("ptc::goods_type_entity", call.data("catalogue")["shop_tabs"]);
    return body;
}

// The goods of one shop tab (by its id), a page at a time.
Json::Value shopGoods(Call& call) {
    const std::string tab = std::to_string(call.intParam("goods_type", -1));
    const Json::Value& goods = call.data("catalogue")["shop_goods"][tab];
    Json::Value page = pageOf(goods.isArray() ? goods : Json::Value(Json::arrayValue), call.intParam("page", 1),
                              call.intParam("rows", 24));
    // What the account bought reads as owned; a skin comes with its sheet,
    // which the skin's try-on wears.
    const Json::Value* user = call.user();
    for (auto& each : page) {
        if (user && ledger::ownsGoods(call, idOf(user), each)) each["chargepoint"]["type_weight"] = kShopOwnedWeight;
        const Json::Value& skinId = static_cast<const Json::Value&>(each)["goods_info"]["skin_id"];
        if (skinId.isIntegral()) {
            each["goods_info"]["plist_url"] = ledger::skinSheetUrl(call, std::to_string(skinId.asInt64()));
        }
    }
    Json::Value body = ok();
    body["goods"] = Call::shapeEach("ptc::goods_entity", page);
    return body;
}

void installCatalogue(LocalService& service) {
    service.handle("Goods", "get_goods_type", shopTabs);
    service.handle("Goods", "get_goods_by_type", shopGoods);
    service.handle("Client", "gamecat_list", categories);
    service.handle("GameList", "game_cat", byCategory);
    service.handle("GameList", "mygames", myGames);
    service.handle("GameList", "game_info", gameInfo);
    service.handle("GameList", "game_info_with_point", gameInfo);
    service.handle("GameList", "collect_game", [](Call& call) { return favourite(call, true); });
    service.handle("GameList", "cancel_collect_game", [](Call& call) { return favourite(call, false); });
    service.handle("GameList", "played_games", played);
    service.handle("GameList", "guess_u_like", suggestions);
    service.handle("GameSearch", "data", searchable);
    service.handle("GameSearch", "people_played", mostPlayed);
    service.handle("GameSearch", "tag_searched", hotSearches);
    service.handle("GameSearch", "report_search", searchReport);
    service.withState([&](Json::Value& state) {
        for (const auto& game : state["catalogue"]["games"]) {
            service.lobby().addGame(game.get("game_id", -1).asInt(), game.get("game_name", "").asString(),
                                    game.get("short_game_name", "").asString());
        }
        return 0;
    });
}

} // namespace

LOCAL_SERVICE_HANDLERS("catalogue", installCatalogue);

} // namespace localservice
