// Battles over a streamed game: keeping the video of a fight for gold, among
// the account's saved arena videos (我的擂台录像), where the client shows it.
#include <algorithm>
#include <string>

#include "Ledger.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

// The service's answer when the balance does not cover keeping the video.
constexpr int kGoldShort = -108;
// The first id of a kept video, past the demo's own.
constexpr long long kFirstVideoId = 9500;

long long nextVideoId(const Json::Value& saved) {
    long long next = kFirstVideoId;
    if (!saved.isObject()) return next;
    for (const Json::Value& videos : saved) {
        if (!videos.isArray()) continue;
        for (const Json::Value& video : videos) {
            if (video.isObject()) next = std::max<long long>(next, video.get("fight_video_id", 0).asInt64() + 1);
        }
    }
    return next;
}

// The clip the demo films of the game's play, the first of its short
// videos; empty for a game without any.
std::string clipOf(Call& call, long long gameId) {
    for (const Json::Value& clip : call.data("video")["videos"]) {
        if (clip.get("game_id", -1).asInt64() == gameId) return clip.get("video_url", "").asString();
    }
    return "";
}

// The kept fight as the saved videos list it: the game fought, with its
// picture and the demo's clip of it to watch, the player (who wins a demo
// match) against the opponent of his newest fight.
Json::Value keptVideo(Call& call, Json::Value& arena, const Json::Value& user, long long fightId,
                      const std::string& name) {
    Json::Value video(Json::objectValue);
    video["fight_video_id"] = Json::Int64(nextVideoId(arena["saved_videos"]));
    video["fight_id"] = Json::Int64(fightId);
    video["video_name"] = name;
    video["video_status"] = "";
    video["inner_played_time"] = 0;
    video["inner_thumb_up"] = 0;
    video["outer_thumb_up"] = 0;
    video["win_id"] = Json::Int64(idOf(&user));
    const long long gameId = arena["fight_games"].get(std::to_string(fightId), -1).asInt64();
    if (const Json::Value* game = findById(call.data("catalogue")["games"], "game_id", gameId)) {
        video["game_id"] = Json::Int64(gameId);
        video["game_name"] = game->get("game_name", "");
        video["short_game_name"] = game->get("short_game_name", "");
        video["short_pic"] = game->get("fight_pic", "");
        video["video_url"] = clipOf(call, gameId);
    }
    Json::Value& me = video["p1_account_info"];
    me["account_id"] = Json::Int64(idOf(&user));
    me["nickname"] = user.get("nickname", "");
    me["avatar"] = user.get("avatar", "");
    const Json::Value& fights = perAccount(arena["history"], idOf(&user));
    if (!fights.empty() && fights[0].isObject()) {
        // Both players' scores as the fight's row of the history has them:
        // the video's end panel shows them.
        me["score"] = fights[0].get("my_score", 0);
        Json::Value& other = video["p2_account_info"];
        other["account_id"] = fights[0].get("op_aid", -1);
        other["nickname"] = fights[0].get("op_nickname", "");
        other["avatar"] = fights[0].get("op_avatar", "");
        other["score"] = fights[0].get("op_score", 0);
    }
    return video;
}

Json::Value saveVideo(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& data = call.data("battle");
    const std::string name = call.param("video_name");
    if (name.empty()) return failure(-1, "录像名称不能为空");
    const int price = data.get("save_video_gold", 20).asInt();
    const int balance = user->get("gold", 0).asInt();
    if (price > balance) return failure(kGoldShort, "金币不足");
    (*user)["gold"] = balance - price;
    ledger::recordCharge(call, idOf(user), {"保存录像《" + name + "》", "对战录像", -1, "gold", price});
    Json::Value& arena = call.data("arena");
    const Json::Value video = keptVideo(call, arena, *user, call.intParam("fight_id", -1), name);
    perAccount(arena["saved_videos"], idOf(user)).insert(0, video);
    return failure(0, "录像已保存");
}

void installBattle(LocalService& service) { service.handle("Fight", "save_battle_video", saveVideo); }

} // namespace

LOCAL_SERVICE_HANDLERS("battle", installBattle);

} // namespace localservice
