// Short videos of play: the video centre's tabs and pages of videos, games
// and challenge stages, a game's videos and a stage's ranking, the
// account's own recordings with its limits, joining one into the selection,
// renaming, deleting and sharing them, and what the player asks of a
// video: the look with the thumb of the day, thumbs, complaint reasons and
// the bullet comments.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <json/writer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace localservice {

namespace {

// A video as the service sends it carries its author as his account reads
// now: the player's panel shows his name, levels and signature from it.
Json::Value withAuthors(Call& call, Json::Value videos) {
    static const char* const kAuthorKeys[] = {
        "nickname", "avatar", "level", "vip_level", "svip_level", "vip_valid_time", "svip_valid_time", "motto",
        "faith_level", "faith_icon", "account_title_image", "account_title_gif_image", "show_contact_way", "swich"};
    for (auto& video : videos) {
        Json::Value* account = call.accountById(video.get("account_id", -1).asInt64());
        if (!account) continue;
        const Json::Value& author = (*account)["user"];
        for (const char* key : kAuthorKeys) {
            if (author.isMember(key)) video[key] = author[key];
        }
    }
    return videos;
}

Json::Value tabs(Call& call) {
    Json::Value body = ok();
    body["content"] = call.data("video")["tabs"];
    return body;
}

// One entry per game that has videos, with its counts.
Json::Value gamesOf(const Json::Value& videos) {
    Json::Value games(Json::arrayValue);
    for (const Json::Value& video : videos) {
        Json::Value* known = nullptr;
        for (Json::Value& game : games) {
            if (game["game_id"] == video["game_id"]) known = &game;
        }
        if (!known) {
            Json::Value game = video;
            game["video_num"] = 0;
            game["today_video_num"] = 0;
            known = &games.append(game);
        }
        (*known)["video_num"] = (*known)["video_num"].asInt() + 1;
    }
    return games;
}

// The centre's tab types: the videos of a game ("bygame"), the stages of a
// challenge, or the videos themselves.
Json::Value centre(Call& call) {
    Json::Value& data = call.data("video");
    const std::string type = call.param("type");
    Json::Value list = withAuthors(call, data["videos"]);
    if (type == "bygame") list = gamesOf(data["videos"]);
    if (type == "rayman_challenge" || type == "darksoul_challenge") list = data["stages"];
    Json::Value body = ok();
    body["video_list"] =
        Call::shapeEach("ptc::short_video_entity", pageOf(list, call.intParam("page", 1), call.intParam("rows", 20)));
    return body;
}

Json::Value sortedBy(Json::Value list, const char* key, bool ascending) {
    std::vector<Json::Value> entries(list.begin(), list.end());
    std::stable_sort(entries.begin(), entries.end(), [key, ascending](const Json::Value& a, const Json::Value& b) {
        return ascending ? a[key].asDouble() < b[key].asDouble() : a[key].asDouble() > b[key].asDouble();
    });
    Json::Value sorted(Json::arrayValue);
    for (const Json::Value& entry : entries) sorted.append(entry);
    return sorted;
}

// A game's videos: the best first, then the newest.
Json::Value byGame(Call& call) {
    Json::Value mine(Json::arrayValue);
    for (const Json::Value& video : withAuthors(call, call.data("video")["videos"])) {
        if (video["game_id"].asLargestInt() == call.intParam("game_id", -1)) mine.append(video);
    }
    const long long page = call.intParam("page", 1);
    const long long rows = call.intParam("rows", 10) > 0 ? call.intParam("rows", 10) : 10;
    Json::Value lists;
    lists["by_score"] = Call::shapeEach("ptc::short_video_entity", pageOf(sortedBy(mine, "score", false), page, rows));
    lists["by_time"] = Json::Value(Json::arrayValue);
    Json::Value body = ok();
    body["video_list"] = lists;
    return body;
}

// A challenge stage's ranking: the videos by time, fastest first.
Json::Value ranking(Call& call) {
    Json::Value& data = call.data("video");
    Json::Value content;
    content["stage_title"] = "";
    for (const Json::Value& stage : data["stages"]) {
        if (stage["stage"].asString() == call.param("stage")) content["stage_title"] = stage["stage_title"];
    }
    content["video_list"] = Call::shapeEach(
        "ptc::short_video_entity",
        pageOf(sortedBy(withAuthors(call, data["videos"]), "seconds", true), call.intParam("page", 1),
               call.intParam("rows", 10)));
    Json::Value body = ok();
    body["content"] = content;
    return body;
}

Json::Value mine(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value info = call.data("video")["limits"];
    const Json::Value videos =
        Call::shapeEach("ptc::MyShortGameVideo", perAccount(call.data("video")["mine"], idOf(user)));
    const Json::Value chosen =
        Call::shapeEach("ptc::MyShortGameVideo", perAccount(call.data("video")["selection"], idOf(user)));
    info["my_video"] = videos;
    info["my_video_num"] = static_cast<Json::Int>(videos.size());
    info["select_dedio"] = chosen;
    info["select_video_num"] = static_cast<Json::Int>(chosen.size());
    // The arena videos the account kept (保存录像): MY VIDEOS offers their
    // page, 我的擂台录像, only while there are some.
    info["vs_video_count"] =
        static_cast<Json::Int>(perAccount(call.data("arena")["saved_videos"], idOf(user)).size());
    Json::Value body = ok();
    body["video_list"] = Call::shape("ptc::my_video_list_entity", info);
    return body;
}

// The account's own list ("mine": quick-save, "selection") as stored.
Json::Value& ownList(Call& call, const char* list, const Json::Value* user) {
    Json::Value& lists = call.data("video")[list];
    const std::string key = std::to_string(idOf(user));
    if (!lists.isMember(key)) lists[key] = Json::Value(Json::arrayValue);
    return lists[key];
}

Json::Value* ownVideo(Json::Value& list, long long id) {
    for (Json::Value& video : list) {
        if (video["id"].asLargestInt() == id) return &video;
    }
    return nullptr;
}

// A quick-save video joins the selection under its new name; the service
// converts it at once here (the real one reports the end through the lobby).
Json::Value convert(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& limits = call.data("video")["limits"];
    Json::Value& selection = ownList(call, "selection", user);
    Json::Value* video = ownVideo(ownList(call, "mine", user), call.intParam("video_id", -1));
    const std::string name = call.param("video_name");
    if (!video) return failure(2, "视频不存在");
    if (name.empty()) return failure(3, "请输入视频名称");
    if (limits["today_remained_convert_num"].asInt() < 1) return failure(4, "今天加入精选的次数已用完");
    if (static_cast<int>(selection.size()) >= limits["select_limit_num"].asInt()) return failure(5, "精选位置已满");
    Json::Value chosen = *video;
    chosen["video_name"] = name;
    chosen["convert_time"] = chosen["record_start_time"];
    chosen["job_id"] = "";
    selection.append(chosen);
    limits["today_remained_convert_num"] = limits["today_remained_convert_num"].asInt() - 1;
    return ok();
}

Json::Value rename(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value* video = ownVideo(ownList(call, "selection", user), call.intParam("video_id", -1));
    const std::string name = call.param("video_name");
    if (!video) return failure(2, "视频不存在");
    if (name.empty()) return failure(3, "请输入视频名称");
    (*video)["video_name"] = name;
    return ok();
}

// type 0 a quick-save video, 1 a selection video.
Json::Value removeVideo(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& list = ownList(call, call.intParam("type", 0) == 1 ? "selection" : "mine", user);
    Json::Value kept(Json::arrayValue);
    bool removed = false;
    for (const Json::Value& video : list) {
        if (video["id"].asLargestInt() == call.intParam("video_id", -1)) {
            removed = true;
        } else {
            kept.append(video);
        }
    }
    if (!removed) return failure(2, "视频不存在");
    list = kept;
    return ok();
}

Json::Value shared(Call& call) { return call.user() ? ok() : loginExpired(); }

// The video a player call names, whichever of its keys it uses.
long long videoIdOf(Call& call) {
    for (const char* key : {"video_id", "compete_video_id", "fight_video_id", "fight_account_video_id"}) {
        const long long id = call.intParam(key, -1);
        if (id > 0) return id;
    }
    return -1;
}

bool thumbedToday(Json::Value& thumbs, long long videoId) {
    for (const Json::Value& id : thumbs) {
        if (id.asLargestInt() == videoId) return true;
    }
    return false;
}

Json::Value look(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long videoId = videoIdOf(call);
    if (videoId <= 0) return failure(1, "没有这个视频");
    Json::Value& data = call.data("video");
    Json::Value seen;
    seen["is_thumb_today"] = thumbedToday(perAccount(data["thumbs"], idOf(user)), videoId) ? 1 : 0;
    seen["is_complain"] = 0;
    seen["default_danma"] = data["default_danma"];
    seen["download_url"] = "";
    Json::Value body = ok();
    body["data"] = seen;
    return body;
}

// A thumb up (or its cancel) of the day; a short video's count follows.
Json::Value thumb(Call& call, bool up) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long videoId = videoIdOf(call);
    Json::Value& data = call.data("video");
    Json::Value& thumbs = perAccount(data["thumbs"], idOf(user));
    if (thumbedToday(thumbs, videoId) == up) return failure(2, up ? "今天已经赞过了" : "还没有赞过");
    if (up) {
        thumbs.append(static_cast<Json::Int64>(videoId));
    } else {
        Json::Value kept(Json::arrayValue);
        for (const Json::Value& id : thumbs) {
            if (id.asLargestInt() != videoId) kept.append(id);
        }
        thumbs = kept;
    }
    if (Json::Value* video = findById(data["videos"], "id", videoId)) {
        (*video)["inner_thumb_up"] = (*video)["inner_thumb_up"].asInt() + (up ? 1 : -1);
    }
    return ok();
}

Json::Value complainReasons(Call& call) {
    Json::Value body = ok();
    body["data"] = call.data("video")["complain_reasons"];
    return body;
}

// The timeline as the service sends it: the comments' JSON text, "[]" for none.
Json::Value timeline(Call& call) {
    const Json::Value& comments = call.data("video")["comments"][std::to_string(videoIdOf(call))];
    Json::Value line(Json::arrayValue);
    for (const Json::Value& comment : comments) {
        Json::Value entry;
        entry["id"] = comment["danmu_id"];
        entry["msg"] = comment["danmu_msg"];
        entry["time"] = comment["show_time"];
        line.append(entry);
    }
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    Json::Value body = ok();
    body["danma_json"] = Json::writeString(compact, line);
    return body;
}

// A page of comments, each as its author's user record with the comment.
Json::Value commentPage(Call& call) {
    const long long rows = call.intParam("rows", 20) > 0 ? call.intParam("rows", 20) : 20;
    Json::Value& comments = call.data("video")["comments"][std::to_string(videoIdOf(call))];
    Json::Value authors(Json::arrayValue);
    for (const Json::Value& comment : pageOf(comments, call.intParam("page", 1), rows)) {
        Json::Value* author = call.accountById(comment["account_id"].asLargestInt());
        Json::Value entry = author ? Call::shape("ptc::userinfo", (*author)["user"]) : Json::Value(Json::objectValue);
        entry["danmu_msg"] = comment["danmu_msg"];
        entry["danmu_id"] = comment["danmu_id"];
        authors.append(entry);
    }
    Json::Value page;
    page["danma_data"] = authors;
    page["pages"] = static_cast<Json::Int64>((comments.size() + rows - 1) / rows);
    Json::Value body = ok();
    body["account_info"] = page;
    return body;
}

// Only the user's own comment goes.
Json::Value deleteComment(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& comments = call.data("video")["comments"][std::to_string(videoIdOf(call))];
    Json::Value kept(Json::arrayValue);
    bool deleted = false;
    for (const Json::Value& comment : comments) {
        const bool mine = comment["account_id"].asLargestInt() == idOf(user);
        if (mine && comment["danmu_id"].asLargestInt() == call.intParam("danmu_id", -1)) {
            deleted = true;
        } else {
            kept.append(comment);
        }
    }
    if (!deleted) return failure(3, "只能删除自己的弹幕");
    comments = kept;
    Json::Value body = ok();
    body["msg"] = "删除成功";
    return body;
}

void installVideo(LocalService& service) {
    service.handle("video", "share_video_center_taps", tabs);
    service.handle("video", "share_video_center", centre);
    service.handle("video", "share_video_list_by_game_id", byGame);
    service.handle("video", "compete_video_by_type", ranking);
    service.handle("video", "get_my_video", mine);
    service.handle("video", "account_convert_video", convert);
    service.handle("video", "modify_video_name", rename);
    service.handle("video", "del_video", removeVideo);
    service.handle("video", "share_video", shared);
    service.handle("video", "look_a_video", look);
    service.handle("video", "thumb_up_video", [](Call& call) { return thumb(call, true); });
    service.handle("video", "cancel_thumb_up_video", [](Call& call) { return thumb(call, false); });
    service.handle("video", "get_all_complain_reason", complainReasons);
    service.handle("video", "danmaku", timeline);
    service.handle("video", "danmaku_list", commentPage);
    service.handle("video", "del_danmaku", deleteComment);
}

} // namespace

LOCAL_SERVICE_HANDLERS("video", installVideo);

} // namespace localservice
