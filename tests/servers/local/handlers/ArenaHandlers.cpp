// The arena: its hall, the account's record in one arena game, the ranking,
// an arena's battle videos, the account's fight history and its saved battle
// videos with their rename and delete.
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
    // The hall's big picture: the activity of this arena game, else the
    // first activity the hall has.
    const Json::Value& activities = call.data("arena")["activities"];
    const std::string ofGame = "\"game_id\":" + std::to_string(gameId);
    for (const auto& activity : activities) {
        if (activity["param"].asString().find(ofGame) != std::string::npos) {
            body["fight_game_record"]["action"] = Call::shape("ptc::fight_action_entity", activity);
            break;
        }
    }
    if (!body["fight_game_record"].isMember("action") && activities.isArray() && !activities.empty()) {
        body["fight_game_record"]["action"] = Call::shape("ptc::fight_action_entity", activities[0]);
    }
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

// The signed-in account's matches, the same in every arena game.
Json::Value history(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["fight_game_detail"] = perAccount(call.data("arena")["history"], idOf(user));
    return body;
}

// The saved videos of the account asked for (-1: the signed-in one), a page
// of `row`.
Json::Value savedVideos(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long asked = call.intParam("account_id", -1);
    const long long account = asked == -1 ? idOf(user) : asked;
    const Json::Value& all = perAccount(call.data("arena")["saved_videos"], account);
    Json::Value body = ok();
    body["result"] = pageOf(all, call.intParam("page", 1), call.intParam("row", 10));
    return body;
}

// "u" renames (the name arrives decoded), "d" deletes one of the signed-in
// account's saved videos by its fight id.
Json::Value processSaved(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& all = perAccount(call.data("arena")["saved_videos"], idOf(user));
    const long long fightId = call.intParam("fight_id", -1);
    const std::string type = call.param("type");
    Json::Value kept(Json::arrayValue);
    bool found = false;
    for (Json::Value& video : all) {
        if (video.get("fight_id", -1).asInt64() != fightId) {
            kept.append(video);
            continue;
        }
        found = true;
        if (type == "u") {
            video["video_name"] = call.param("name");
            kept.append(video);
        }
    }
    if (!found || (type != "u" && type != "d")) return failure(1, "录像不存在");
    all = kept;
    return failure(0, type == "u" ? "修改成功" : "删除成功");
}

void installArena(LocalService& service) {
    service.handle("Fight", "fight_hall", hall);
    service.handle("Fight", "fight_game_record", record);
    service.handle("Fight", "fight_game_rank", ranking);
    service.handle("video", "fight_video_by_game", battleVideos);
    service.handle("Fight", "fight_game_detail", history);
    service.handle("video", "my_arena_video_list", savedVideos);
    service.handle("video", "process_saved_arena_video", processSaved);
}

} // namespace

LOCAL_SERVICE_HANDLERS("arena", installArena);

} // namespace localservice
