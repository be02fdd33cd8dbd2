// The arena: its hall, the account's record in one arena game, the ranking
// and an arena's battle videos.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

Json::Value* gameOf(Call& call, long long id) { return findById(call.data("catalogue")["games"], "game_id", id); }

Json::Value hall(Call& call) {
    Json::Value& data = call.data("arena");
    Json::Value body = ok();
    body["fight_hall"]["activity"] = data["activities"];
    body["fight_hall"]["game_list"] = Json::Value(Json::arrayValue);
    for (const auto& id : data["arena_games"]) {
        if (Json::Value* game = gameOf(call, id.asInt64())) {
            body["fight_hall"]["game_list"].append(Call::shape("ptc::game_entity", *game));
        }
    }
    return body;
}

Json::Value record(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value& records = call.data("arena")["records"];
    Json::Value mine = records.isObject() ? records.get(std::to_string(idOf(user)), Json::Value()) : Json::Value();
    if (!mine.isObject()) {
        mine["account_id"] = Json::Int64(idOf(user));
        mine["nickname"] = user->get("nickname", "");
        mine["avatar"] = user->get("avatar", "");
        mine["score"] = 1000;
        mine["fight_count"] = 0;
        mine["win_count"] = 0;
        mine["rank_str"] = "未上榜";
    }
    const long long gameId = call.intParam("game_id", call.intParam("fight_game_id", -1));
    if (Json::Value* game = gameOf(call, gameId)) mine["game_info"] = Call::shape("ptc::game_entity", *game);
    Json::Value body = ok();
    body["fight_game_record"]["myrecord"] = Call::shape("ptc::fight_myrecord_entity", mine);
    body["fight_game_record"]["reddot_ninja"] = 0;
    body["fight_game_record"]["reddot_market"] = 0;
    return body;
}

Json::Value ranking(Call& call) {
    const Json::Value& all = call.data("arena")["ranking"];
    const long long rows = call.intParam("rows", 20);
    Json::Value body = ok();
    body["ranklist"]["fight_game_rank_data"] = pageOf(all, call.intParam("page", 1), rows);
    body["ranklist"]["pages"] = static_cast<Json::Int>(rows > 0 ? (all.size() + rows - 1) / rows : 0);
    return body;
}

// The battle videos of the game asked for, a page of `rows`; none for a game
// without any.
Json::Value battleVideos(Call& call) {
    const Json::Value& byGame = call.data("arena")["battle_videos"];
    const long long gameId = call.intParam("game_id", -1);
    const Json::Value all = byGame.isObject() ? byGame.get(std::to_string(gameId), Json::Value(Json::arrayValue))
                                              : Json::Value(Json::arrayValue);
    const long long page = call.intParam("page", 1);
    const long long rows = call.intParam("rows", 10);
    Json::Value body = ok();
    Json::Value& result = body["result"];
    result["page"] = static_cast<Json::Int64>(page);
    result["rows"] = static_cast<Json::Int64>(rows);
    result["count"] = static_cast<Json::Int>(all.size());
    if (Json::Value* game = gameOf(call, gameId)) result["game_name"] = game->get("game_name", "");
    result["video_list"] = pageOf(all, page, rows);
    return body;
}

void installArena(LocalService& service) {
    service.handle("Fight", "fight_hall", hall);
    service.handle("Fight", "fight_game_record", record);
    service.handle("Fight", "fight_game_rank", ranking);
    service.handle("video", "fight_video_by_game", battleVideos);
}

} // namespace

LOCAL_SERVICE_HANDLERS("arena", installArena);

} // namespace localservice
