// The game detail page: its extras (marks, DLC, notices, screenshots, video
// and event pages) are laid over the catalogue's game records at start, so
// the catalogue's own game-record answer carries them. Its ranking, last
// players and comments are answered here: the comments page by page with
// the caller's own (published and under review), and writing, changing,
// withdrawing, deleting, lauding and reporting change the state. A free game
// is claimed once per account and joins the account's games.
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <algorithm>
#include <string>

namespace localservice {

namespace {

// Audit states of a comment and of the caller's right to comment.
constexpr int kUnderReview = 0;
// comments() gives this to every signed-in caller as his right to comment.
constexpr int kMayComment = 1;

// Members of a JSON object are named by text, so lists kept per game are found under the decimal
// form of the id.
std::string key(long long id) { return std::to_string(id); }

// Returns the list inside the state, not a copy, so what a caller assigns or appends is kept. A
// game without a list, or with a value of another kind there, gets an empty one, even when the
// call only reads.
Json::Value& gameList(Json::Value& map, long long gameId) {
    Json::Value& list = map[key(gameId)];
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    return list;
}

// Compares as 64-bit numbers, so it does not matter whether an id was stored as a small or a wide
// integer.
bool holds(const Json::Value& ids, long long id) {
    for (const auto& each : ids) {
        if (each.asInt64() == id) return true;
    }
    return false;
}

// A comment as the caller sees it: whether he lauded or reported it.
Json::Value asSeenBy(const Json::Value& comment, Json::Value& data, long long caller) {
    // The marks go on a copy: they differ from caller to caller and must not end up in the stored
    // comment.
    Json::Value seen = comment;
    const long long id = comment.get("id", -1).asInt64();
    seen["is_laud"] = holds(perAccount(data["lauds"], caller), id) ? 1 : 0;
    seen["is_report"] = holds(perAccount(data["reports"], caller), id) ? 1 : 0;
    return Call::shape("ptc::comment_entity", seen);
}

// Finds the caller's first comment in the list, or null. The pointer leads into the list itself
// and holds only as long as that list is not replaced.
Json::Value* ownPublished(Json::Value& comments, long long caller) {
    for (auto& comment : comments) {
        if (comment.get("account_id", -1).asInt64() == caller) return &comment;
    }
    return nullptr;
}

// The list goes out in its stored order, and a game without one gets an empty list. The update
// time is the moment of the answer, not of a change to the ranking.
Json::Value ranking(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["data"]["up_time"] = Json::Int64(nowSeconds());
    body["data"]["list"] = gameList(call.data("detail")["rankings"], call.intParam("game_id", -1));
    return body;
}

// This call names its parameter "gameid", while the ranking and the comments read "game_id".
Json::Value lastPlayers(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["user_info"] = gameList(call.data("detail")["last_players"], call.intParam("gameid", -1));
    return body;
}

// Answers three things at once: the page asked for, the caller's own published comment and his
// comment under review. The last two are empty objects when he has none.
Json::Value comments(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long caller = idOf(user);
    const long long gameId = call.intParam("game_id", -1);
    Json::Value& data = call.data("detail");
    Json::Value& published = gameList(data["comments"], gameId);
    Json::Value page(Json::arrayValue);
    for (const auto& comment : pageOf(published, call.intParam("page", 1), call.intParam("rows", 24))) {
        page.append(asSeenBy(comment, data, caller));
    }
    Json::Value body = ok();
    Json::Value& answer = body["comment"];
    answer["comment_list"] = page;
    answer["audit_status"] = kMayComment;
    answer["refuse_reason"] = "";
    // Looks through all published comments, not just the page, so the caller's own is in the
    // answer whichever page he asks for.
    Json::Value* own = ownPublished(published, caller);
    answer["comment"] = own ? asSeenBy(*own, data, caller) : Json::Value(Json::objectValue);
    const Json::Value& review = perAccount(data["reviews"], caller);
    Json::Value pending(Json::objectValue);
    for (const auto& each : review) {
        // publish() leaves at most one review per game; should the state hold several, the last
        // one is shown.
        if (each.get("game_id", -1).asInt64() == gameId) pending = asSeenBy(each, data, caller);
    }
    answer["commenting"] = pending;
    return body;
}

// The caller's comment of the game under review, with his record's face.
Json::Value reviewOf(Call& call, Json::Value& data, long long id, const std::string& content) {
    // The user is not tested here: call this only after call.user() has been found not null.
    const Json::Value& user = *call.user();
    Json::Value comment(Json::objectValue);
    // A positive id is kept, so a changed comment stays the same comment, and the counter stands
    // still. Otherwise the next number is taken: with no counter stored yet, the comment gets 6000
    // and 6001 is saved for the one after.
    if (id <= 0) {
        id = data.get("next_comment_id", 6000).asInt64();
        data["next_comment_id"] = Json::Int64(id + 1);
    }
    comment["id"] = Json::Int64(id);
    comment["game_id"] = Json::Int64(call.intParam("game_id", -1));
    comment["account_id"] = Json::Int64(idOf(&user));
    comment["content"] = content;
    comment["audit_status"] = kUnderReview;
    comment["laud_num"] = 0;
    comment["create_time"] = Json::Int64(nowSeconds());
    comment["update_time"] = Json::Int64(nowSeconds());
    // Copied at the time of writing, so a later change of name or face does not reach this
    // comment. Fields the user's record lacks are left out.
    for (const char* field : {"nickname", "avatar", "level", "gender", "vip_level", "svip_level", "faith_level",
                              "faith_icon", "account_title_name", "account_title_image", "account_title_gif_image"}) {
        if (user.isMember(field)) comment[field] = user[field];
    }
    return comment;
}

// Handles "new", "update" and "del" for one game. The caller's reviews are first split into the
// one of this game and the rest, on copies, and the state is written only once the action has
// proved valid. New and changed comments go to the reviews; the published list is changed by "del"
// alone.
Json::Value publish(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long caller = idOf(user);
    const long long gameId = call.intParam("game_id", -1);
    const long long id = call.intParam("id", -1);
    const std::string action = call.param("action");
    const std::string content = call.param("content");
    Json::Value& data = call.data("detail");
    Json::Value& reviews = perAccount(data["reviews"], caller);
    Json::Value kept(Json::arrayValue);
    Json::Value review;
    for (const auto& each : reviews) {
        if (each.get("game_id", -1).asInt64() == gameId) {
            review = each;
        } else {
            kept.append(each);
        }
    }
    if (action == "new" || action == "update") {
        if (content.empty()) return failure(1, "评论内容不能为空");
        // The id is chosen in order: a positive one from the request, then for an update that of
        // the pending review, else a fresh one. An update without an id over pending review 6003
        // stays 6003, while "new" without an id draws the next number.
        const long long reviewId = action == "update" && review.isObject() ? review.get("id", -1).asInt64() : -1;
        kept.append(reviewOf(call, data, id > 0 ? id : reviewId, content));
        // The earlier review of this game was left out of the kept ones, so the new text replaces
        // it and the reviews of other games stay.
        reviews = kept;
        Json::Value body = ok();
        body["msg"] = action == "new" ? "评论已提交，审核通过后即可显示" : "修改已提交，审核通过后即可显示";
        return body;
    }
    if (action == "del") {
        Json::Value body = ok();
        // The review is tried before the published comment, and both can carry the same id. If
        // comment 6003 has a change pending, the first "del" withdraws the change and the second
        // removes the comment itself.
        if (review.isObject() && review.get("id", -1).asInt64() == id) {
            reviews = kept;
            body["msg"] = "已撤回";
            return body;
        }
        Json::Value& published = gameList(data["comments"], gameId);
        Json::Value rest(Json::arrayValue);
        bool removed = false;
        for (const auto& comment : published) {
            // Both the id and the account must match, so another player's comment is answered as
            // one that does not exist.
            const bool mine = comment.get("id", -1).asInt64() == id && comment.get("account_id", -1).asInt64() == caller;
            removed = removed || mine;
            if (!mine) rest.append(comment);
        }
        // Leaves before the assignment, so a failed deletion does not touch the published list.
        if (!removed) return failure(1, "评论不存在");
        published = rest;
        body["msg"] = "评论已删除";
        return body;
    }
    return failure(1, "unknown action " + action);
}

// Works on published comments only; a comment still under review is not found here.
Json::Value laudOrReport(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long caller = idOf(user);
    const long long id = call.intParam("id", -1);
    Json::Value& data = call.data("detail");
    Json::Value* comment = findById(gameList(data["comments"], call.intParam("game_id", -1)), "id", id);
    if (!comment) return failure(1, "评论不存在");
    const std::string action = call.param("action");
    Json::Value body = ok();
    if (action == "laud") {
        Json::Value& lauds = perAccount(data["lauds"], caller);
        Json::Value rest(Json::arrayValue);
        for (const auto& each : lauds) {
            if (each.asInt64() != id) rest.append(each);
        }
        // Lauding is a switch: a shorter list means the id was in it. With lauds 5 and 9, lauding
        // 9 leaves only 5 and takes one off the comment's count; lauding 9 again puts it back and
        // adds one. The count does not go below zero.
        const bool withdrawn = rest.size() != lauds.size();
        if (!withdrawn) rest.append(Json::Int64(id));
        lauds = rest;
        (*comment)["laud_num"] = std::max(0, (*comment).get("laud_num", 0).asInt() + (withdrawn ? -1 : 1));
        body["msg"] = withdrawn ? "已取消点赞" : "点赞成功";
        return body;
    }
    if (action == "report") {
        // A reason must be chosen for the report to count, but only the comment's id is stored,
        // not the reason.
        if (call.intParam("content_id", -1) <= 0) return failure(1, "请选择举报原因");
        Json::Value& reports = perAccount(data["reports"], caller);
        // Reporting the same comment twice stores it once and gives the same answer.
        if (!holds(reports, id)) reports.append(Json::Int64(id));
        body["msg"] = "举报成功，我们会尽快处理";
        return body;
    }
    return failure(1, "unknown action " + action);
}

Json::Value reportReasons(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["report_content"] = call.data("detail")["report_reasons"];
    return body;
}

// A free game claimed once per account: it joins the account's games.
Json::Value claimFreeGame(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long id = call.intParam("gameid", -1);
    // Looks in the catalogue's records, onto which installDetail() has laid the extras, so a free
    // mark given there counts as well.
    const Json::Value* detail = findById(call.data("catalogue")["game_details"], "game_id", id);
    if (!detail || detail->get("is_free", 0).asInt() != 1) return failure(-1, "这款游戏现在不能免费领取");
    // Claims are kept apart from the owned games: owning a game does not stop its first claim, and
    // a second claim is refused whatever the owned list says.
    Json::Value& claimed = perAccount(call.data("detail")["claimed_free"], idOf(user));
    for (const Json::Value& game : claimed) {
        if (game.asInt64() == id) return failure(-1, "这款游戏你已经领取过了");
    }
    claimed.append(Json::Int64(id));
    Json::Value& owned = perAccount(call.data("catalogue")["owned"], idOf(user));
    bool alreadyOwned = false;
    // A game the account already has is not listed twice.
    for (const Json::Value& game : owned) alreadyOwned = alreadyOwned || game.asInt64() == id;
    if (!alreadyOwned) owned.append(Json::Int64(id));
    Json::Value body = ok();
    body["msg"] = "领取成功，游戏已放入我的游戏";
    return body;
}

// Lays the extras over the catalogue and gives the lobby its statuses before registering the
// calls.
void installDetail(LocalService& service) {
    service.withState([&service](Json::Value& state) {
        Json::Value& details = state["catalogue"]["game_details"];
        for (const Json::Value& extra : state["detail"]["game_details"]) {
            const long long id = extra.get("game_id", -1).asInt64();
            Json::Value* detail = findById(details, "game_id", id);
            // A game the catalogue lacks gets a new record, made of nothing but the extra's
            // fields.
            if (!detail) detail = &details.append(Json::Value(Json::objectValue));
            // Goes field by field: an extra's value replaces the catalogue's of the same name, and
            // fields the extra does not name stay.
            for (const std::string& key : extra.getMemberNames()) (*detail)[key] = extra[key];
        }
        // What the last players do now, as the lobby tells it.
        for (const Json::Value& status : state["detail"]["lobby_statuses"]) {
            service.lobby().setAccountStatus(Tarnix::record::fromJson<Tarnix::GlsAccountStatus>(status));
        }
    });
    // The two names are what a request is matched by, so they must stay as the clients send them.
    // Publishing and lauding each serve several actions under one name, told apart by the "action"
    // parameter.
    service.handle("RankList", "get_ranklist_by_game_id_V20", ranking);
    service.handle("GameList", "get_recent_play", lastPlayers);
    service.handle("GameList", "get_game_comment_by_detail", comments);
    service.handle("GameList", "publish_comment", publish);
    service.handle("GameList", "laud_report", laudOrReport);
    service.handle("GameList", "report_content", reportReasons);
    service.handle("GameList", "get_free_game", claimFreeGame);
}

}  // namespace

LOCAL_SERVICE_HANDLERS("detail", installDetail);

}  // namespace localservice
