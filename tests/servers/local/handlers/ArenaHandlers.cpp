// The arena: its hall, the account's record, the ranking and the records of
// a match's players, which one record of each account serves; an arena's
// battle videos, the account's fight history and its saved battle videos
// with their rename and delete; and the end of a demo match, whose result
// reaches the players' records, their history and the ranking.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace localservice {

namespace {

// What a match's result changes in its players' scores, and how the lobby
// hands the result to the player's client.
constexpr int kScoreAWin = 25;
constexpr int kWin = 1;
constexpr int kLoss = 2;
constexpr int kBattleResultPush = 10;
// The game server's end of a match: the client waits for the result the
// lobby brings before it offers to leave.
constexpr int kMatchOverReason = 1;
constexpr int kAwaitTheResult = 301011000;
// An account that never fought starts from this score.
constexpr int kFirstScore = 1000;

Json::Value* gameOf(Call& call, long long id) { return findById(call.data("catalogue")["games"], "game_id", id); }

// The user record of a demo account or player by id (the accounts' data);
// null when none has it.
const Json::Value* userById(Json::Value& accounts, long long id) {
    for (const char* list : {"accounts", "players"}) {
        for (const Json::Value& entry : accounts[list]) {
            if (idOf(&entry["user"]) == id) return &entry["user"];
        }
    }
    return nullptr;
}

// The keys of an account's record that its ranking row shows too.
const char* const kSharedKeys[] = {"score",     "fight_count", "win_count",      "highest_score",
                                   "longest_co_win_num", "nickname", "level", "vip_level",
                                   "vip_valid_time", "svip_level", "svip_valid_time", "avatar"};

// The account's one record (ptc::fight_myrecord_entity without its rank),
// or, for one that never fought, what it starts from; `keep` makes that the
// account's record.
Json::Value recordOf(Json::Value& arena, Json::Value& accounts, long long accountId, bool keep) {
    Json::Value& records = arena["records"];
    const std::string key = std::to_string(accountId);
    if (records.isObject() && records[key].isObject()) return records[key];
    Json::Value fresh(Json::objectValue);
    fresh["account_id"] = Json::Int64(accountId);
    if (const Json::Value* user = userById(accounts, accountId)) {
        for (const char* shared : kSharedKeys) {
            if (user->isMember(shared)) fresh[shared] = (*user)[shared];
        }
    }
    fresh["score"] = kFirstScore;
    fresh["fight_count"] = 0;
    fresh["win_count"] = 0;
    fresh["highest_score"] = kFirstScore;
    fresh["longest_co_win_num"] = 0;
    fresh["rule_url"] = "";
    if (keep) records[key] = fresh;
    return fresh;
}

// The ranking by score, highest first: each row of an account with a record
// shows that record's figures, and an account whose record has no row
// joins it.
Json::Value rankingOf(Json::Value& arena) {
    const Json::Value& records = arena["records"];
    std::vector<Json::Value> rows;
    std::vector<std::string> ranked;
    int nextId = 1;
    for (Json::Value row : arena["ranking"]) {
        const std::string key = std::to_string(row.get("account_id", -1).asInt64());
        if (records.isObject() && records[key].isObject()) {
            for (const char* shared : kSharedKeys) {
                if (records[key].isMember(shared)) row[shared] = records[key][shared];
            }
        }
        nextId = std::max(nextId, row.get("id", 0).asInt() + 1);
        ranked.push_back(key);
        rows.push_back(row);
    }
    if (records.isObject()) {
        for (const std::string& key : records.getMemberNames()) {
            if (std::find(ranked.begin(), ranked.end(), key) != ranked.end()) continue;
            Json::Value row(Json::objectValue);
            row["id"] = nextId++;
            row["account_id"] = records[key].get("account_id", -1);
            for (const char* shared : kSharedKeys) {
                if (records[key].isMember(shared)) row[shared] = records[key][shared];
            }
            rows.push_back(row);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Json::Value& a, const Json::Value& b) {
        return a.get("score", 0).asInt() > b.get("score", 0).asInt();
    });
    Json::Value list(Json::arrayValue);
    for (Json::Value& row : rows) {
        row["rank"] = static_cast<Json::Int>(list.size() + 1);
        list.append(row);
    }
    return list;
}

// The account's place in the ranking (from 1); 0 when it has none.
int rankOf(const Json::Value& ranking, long long accountId) {
    for (const Json::Value& row : ranking) {
        if (row.get("account_id", -1).asInt64() == accountId) return row["rank"].asInt();
    }
    return 0;
}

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
    Json::Value& arena = call.data("arena");
    Json::Value mine = recordOf(arena, call.data("accounts"), idOf(user), false);
    const int rank = rankOf(rankingOf(arena), idOf(user));
    mine["rank"] = rank;
    mine["rank_str"] = rank > 0 ? "第" + std::to_string(rank) + "名" : "未上榜";
    const long long gameId = call.intParam("game_id", call.intParam("fight_game_id", -1));
    if (Json::Value* game = gameOf(call, gameId)) mine["game_info"] = Call::shape("ptc::game_entity", *game);
    Json::Value body = ok();
    body["fight_game_record"]["myrecord"] = Call::shape("ptc::fight_myrecord_entity", mine);
    // The card arena's teams: the playground setting the role selection
    // answers too (ninja.json), so 选择编队 offers the last team, A and B.
    body["fight_game_record"]["setting"] = Call::shape(
        "ptc::ninja_playground_entity", call.data("ninja")["settings"].get(std::to_string(idOf(user)), Json::Value()));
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
    const Json::Value all = rankingOf(call.data("arena"));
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

// The records of a match's players, as its overlay heads show them.
Json::Value playersRecords(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["fight_info"] = Json::Value(Json::arrayValue);
    std::istringstream ids(call.param("account_ids"));
    std::string id;
    while (std::getline(ids, id, ',')) {
        char* end = nullptr;
        const long long number = std::strtoll(id.c_str(), &end, 10);
        if (id.empty() || *end || number <= 0) continue;
        const Json::Value player = recordOf(call.data("arena"), call.data("accounts"), number, false);
        Json::Value info(Json::objectValue);
        info["account_id"] = Json::Int64(number);
        info["score"] = player["score"];
        info["fight_count"] = player["fight_count"];
        body["fight_info"].append(info);
    }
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

// One player's side of a finished match: his record, his history's new row
// against the other, and what the lobby tells his client.
Json::Value settleSide(Json::Value& arena, Json::Value& accounts, long long accountId, const Json::Value& other,
                       int result, long long fightId) {
    Json::Value mine = recordOf(arena, accounts, accountId, true);
    const int change = result == kWin ? kScoreAWin : -std::min(kScoreAWin, mine["score"].asInt());
    Json::Value& streaks = arena["win_streaks"];
    const std::string key = std::to_string(accountId);
    const int streak = result == kWin ? streaks.get(key, 0).asInt() + 1 : 0;
    streaks[key] = streak;
    mine["score"] = mine["score"].asInt() + change;
    mine["fight_count"] = mine["fight_count"].asInt() + 1;
    if (result == kWin) mine["win_count"] = mine["win_count"].asInt() + 1;
    mine["highest_score"] = std::max(mine.get("highest_score", 0).asInt(), mine["score"].asInt());
    mine["longest_co_win_num"] = std::max(mine.get("longest_co_win_num", 0).asInt(), streak);
    arena["records"][key] = mine;

    Json::Value row(Json::objectValue);
    row["result"] = result;
    row["my_score"] = mine["score"];
    row["changed_score"] = change;
    row["op_aid"] = other.get("account_id", -1);
    row["op_nickname"] = other.get("nickname", "");
    row["op_avatar"] = other.get("avatar", "");
    row["op_vip_level"] = other.get("vip_level", 0);
    row["op_svip_level"] = other.get("svip_level", 0);
    row["op_score"] = other.get("score", 0);
    row["op_account_title_image"] = "";
    row["op_account_title_gif_image"] = "";
    row["op_faith_icon"] = "";
    row["op_faith_level"] = 0;
    row["timestamp"] = Json::Int64(nowSeconds());
    perAccount(arena["history"], accountId).insert(0, row);

    Json::Value score(Json::objectValue);
    for (const char* figure : {"score", "fight_count", "win_count", "highest_score", "longest_co_win_num"}) {
        score[figure] = mine[figure];
    }
    score["changed_score"] = change;
    score["result"] = result;
    score["fight_id"] = Json::Int64(fightId);
    return score;
}

// A demo match is over: its first player wins against the one the lobby
// seated beside him. Both records, histories and so the ranking change; the
// player hears the result from the lobby, then the game server ends his game.
Json::Value matchOver(LocalService& service, const Json::Value& played) {
    const long long accountId = played.get("accountId", -1).asInt64();
    long long opponentId = -1;
    if (const auto seats = service.lobby().seatsAround(static_cast<int>(accountId))) {
        for (const auto& seat : *seats) {
            if (seat.accountId != accountId) opponentId = seat.accountId;
        }
    }
    Json::Value result = service.changeState([&](Json::Value& state) {
        Json::Value& arena = state["arena"];
        Json::Value& accounts = state["accounts"];
        const long long fightId = std::max<long long>(1000, arena.get("next_fight", 1000).asInt64());
        arena["next_fight"] = Json::Int64(fightId + 1);
        // The game fought, for the video kept of the fight (保存录像).
        arena["fight_games"][std::to_string(fightId)] = played.get("gameId", -1);
        const Json::Value before = recordOf(arena, accounts, opponentId, false);
        Json::Value mine = settleSide(arena, accounts, accountId, before, kWin, fightId);
        if (opponentId > 0) {
            settleSide(arena, accounts, opponentId, recordOf(arena, accounts, accountId, false), kLoss, fightId);
        }
        mine["rank"] = rankOf(rankingOf(arena), accountId);
        mine["save_video_chargepoint"]["gold"] = state["battle"].get("save_video_gold", 20);
        return mine;
    });
    service.pushNotice(accountId, kBattleResultPush, result);
    Json::Value notice(Json::objectValue);
    notice["reason"] = kMatchOverReason;
    notice["value"] = kAwaitTheResult;
    notice["text"] = "对战结束";
    return notice;
}

void installArena(LocalService& service) {
    service.handle("Fight", "fight_hall", hall);
    service.handle("Fight", "fight_game_record", record);
    service.handle("Fight", "fight_game_rank", ranking);
    service.handle("video", "fight_video_by_game", battleVideos);
    service.handle("Fight", "fight_game_detail", history);
    service.handle("Fight", "get_users_fight_info", playersRecords);
    LocalService* self = &service;
    service.handleMatchOver([self](const Json::Value& played) { return matchOver(*self, played); });
    service.handle("video", "my_arena_video_list", savedVideos);
    service.handle("video", "process_saved_arena_video", processSaved);
}

} // namespace

LOCAL_SERVICE_HANDLERS("arena", installArena);

} // namespace localservice
