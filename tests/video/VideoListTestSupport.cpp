/*
 * Answers the video requests of the suites from a small set of tables that a test can change.
 * Set-up fills in the tabs and installs four handlers, which build their JSON at the moment a
 * request arrives, so an edit shows from the next answer on. Handlers run on the server thread and
 * edits on the test thread; both take the same lock. A page is cut out of a numbered run of
 * made-up videos, and each list starts its ids at a different number, so a test can tell from an
 * id which list it came from.
 */
#include "VideoListTestSupport.h"

#include "arena/ArenaPages.h"
#include "webapi/WebApiTestServer.h"

namespace video_test {

namespace {

using webapitest::WebApiReply;
using webapitest::WebApiRequest;

// Entries total..., page `page` of `rows`; the slots of every page are
// advert placeholders.
Json::Value pageOf(int total, int page, int rows, const std::set<int>& slots, int firstId) {
    Json::Value list(Json::arrayValue);
    // A page or row count below 1 gives an empty list. Without this, page 0 would start at a
    // negative index and make up ids below the first one.
    if (page < 1 || rows < 1) return list;
    // With 30 entries in rows of 12, page 3 runs from 24 to 29 and holds 6; page 4 starts at 36
    // and stays empty. Tests rely on both the short and the empty page.
    for (int i = (page - 1) * rows; i < total && i < page * rows; ++i) {
        Json::Value entry = VideoListFixture::video(firstId + i, "视频" + std::to_string(i + 1));
        // The position counts within the page: with rows of 12, slot 2 marks entries 2, 14 and 26.
        // Only the id is replaced; the other fields stay those of a video.
        if (slots.count(i % rows)) entry["id"] = -1;
        list.append(entry);
    }
    return list;
}

// Puts the payload under the given key beside the success code and message, as the lists expect it
// under content or video_list.
WebApiReply okWith(const std::string& key, const Json::Value& value) {
    Json::Value body;
    body["ret"] = 0;
    body["msg"] = "ok";
    body[key] = value;
    return WebApiReply::json(VideoListFixture::text(body));
}

}  // namespace

Json::Value VideoListFixture::video(int id, const std::string& name) {
    Json::Value entry;
    entry["id"] = id;
    entry["account_id"] = 500 + id;
    // Spreads the videos over the three games 40 to 42, so neighbouring entries belong to
    // different games.
    entry["game_id"] = 40 + id % 3;
    entry["video_name"] = name;
    entry["nickname"] = "玩家" + std::to_string(id);
    entry["short_game_name"] = "游戏";
    entry["game_name"] = "测试游戏";
    // An empty picture address by default; the centre's handler fills it in when a test sets a
    // cover.
    entry["short_pic"] = "";
    entry["title_pic"] = "";
    entry["vip_level"] = 0;
    entry["svip_level"] = 0;
    entry["faith_level"] = 0;
    // The two counts differ so that a cell's sum, 7, cannot be mistaken for either of them.
    entry["inner_thumb_up"] = 3;
    entry["outer_thumb_up"] = 4;
    entry["inner_played_time"] = 9;
    entry["convert_time"] = 1767139200;
    entry["seconds"] = 12.5;
    entry["type"] = "rayman_challenge";
    entry["stage"] = "3";
    entry["stage_title"] = "第三关";
    return entry;
}

void VideoListFixture::SetUp() {
    CatalogueFixture::SetUp();
    // A fatal failure in the base set-up does not stop this function by itself.
    if (HasFatalFailure()) return;
    // The arena videos the grids open.
    registerArenaPages();
    // The types custom_made and fight_video are not among the tabs, yet a grid can still ask for
    // them, as the handler answers a type whether or not it has a tab.
    tables.tabs = {{"最热", "hot"}, {"最新", "new"}, {"最快", "fast"}, {"按游戏", "bygame"}, {"挑战", "rayman_challenge"}};
    install();
}

void VideoListFixture::TearDown() { CatalogueFixture::TearDown(); }

void VideoListFixture::edit(const std::function<void(Tables&)>& change) {
    // The lock is held while the change runs and is not recursive, so a change must not call edit
    // again.
    std::lock_guard<std::mutex> hold(lock);
    change(tables);
}

std::vector<int> VideoListFixture::advertFlows() const {
    std::vector<int> codes;
    for (const webapitest::WebApiRequest& request : requestsOf("Ad", "ad_flow_stat")) {
        // A report without a source shows up as -1, so it spoils a test's comparison and does not
        // vanish.
        codes.push_back(static_cast<int>(request.intParam("source", -1)));
    }
    return codes;
}

void VideoListFixture::install() {
    // The handlers keep a pointer to the fixture and read its tables, so they must not be called
    // once it is gone.
    api.handle("video", "share_video_center_taps", [this](const WebApiRequest&) {
        std::lock_guard<std::mutex> hold(lock);
        Json::Value list(Json::arrayValue);
        for (const auto& [title, type] : tables.tabs) {
            Json::Value tab;
            tab["title"] = title;
            tab["type"] = type;
            list.append(tab);
        }
        return okWith("content", list);
    });
    api.handle("video", "share_video_center", [this](const WebApiRequest& request) {
        std::lock_guard<std::mutex> hold(lock);
        const std::string type = request.param("type");
        const auto found = tables.entriesByType.find(type);
        // A type that is missing from the table has 30 entries; one that is set to 0 really is
        // empty.
        const int total = found == tables.entriesByType.end() ? 30 : found->second;
        const int page = static_cast<int>(request.intParam("page", 1));
        const int rows = static_cast<int>(request.intParam("rows", 12));
        if (type == "custom_made") {
            Json::Value arena(Json::arrayValue);
            // Arena fights reuse the page cutting for ids and names but take another shape. They
            // ignore the advert slots and go into arena_video_list, while video_list stays empty.
            for (const Json::Value& entry : pageOf(total, page, rows, {}, 900)) {
                Json::Value fight;
                fight["fight_video_id"] = entry["id"];
                fight["game_id"] = entry["game_id"];
                fight["video_name"] = entry["video_name"];
                fight["short_game_name"] = "擂台";
                fight["video_owner"] = 7;
                fight["p1_account_info"]["account_id"] = 7;
                fight["p1_account_info"]["nickname"] = "一号";
                fight["inner_thumb_up"] = 1;
                fight["outer_thumb_up"] = 1;
                arena.append(fight);
            }
            Json::Value body;
            body["ret"] = 0;
            body["msg"] = "ok";
            body["video_list"] = Json::Value(Json::arrayValue);
            body["arena_video_list"] = arena;
            return WebApiReply::json(compact(body));
        }
        Json::Value list = pageOf(total, page, rows, tables.advertSlots, 100);
        for (Json::Value& entry : list) {
            if (!tables.cover.empty()) entry["short_pic"] = tables.cover;
            // Compares the id after the advert slots were written in, so an entry turned into a
            // slot no longer counts under its former id.
            if (tables.vipUploaders.count(entry["id"].asInt())) entry["vip_level"] = 1;
        }
        return okWith("video_list", list);
    });
    api.handle("video", "share_video_list_by_game_id", [this](const WebApiRequest& request) {
        std::lock_guard<std::mutex> hold(lock);
        const int rows = static_cast<int>(request.intParam("rows", 24));
        const int page = static_cast<int>(request.intParam("page", 1));
        Json::Value lists;
        // The first page leads with a non-video, which the lists leave out or show as an advert.
        lists["by_score"] = Json::Value(Json::arrayValue);
        // The extra entry comes on top of the rows asked for, on page 1 alone, and not when there
        // are no videos by score, so a test can still get an empty answer.
        if (tables.byScore > 0 && page == 1) lists["by_score"].append(video(0, "不是视频"));
        for (const Json::Value& entry : pageOf(tables.byScore, page, rows, {}, 300)) lists["by_score"].append(entry);
        // Each list is cut with the full row count, so one answer can hold more than the rows
        // asked for: 15 by score and 12 by time both fit a page of 24.
        lists["by_time"] = pageOf(tables.byTime, page, rows, {}, 400);
        return okWith("video_list", lists);
    });
    api.handle("video", "compete_video_by_type", [this](const WebApiRequest& request) {
        std::lock_guard<std::mutex> hold(lock);
        Json::Value content;
        content["stage_title"] = "第三关";
        // The ranking sits inside content beside the stage title, unlike the other video lists,
        // which stand under video_list at the top.
        content["video_list"] = pageOf(tables.rankingEntries, static_cast<int>(request.intParam("page", 1)),
                                       static_cast<int>(request.intParam("rows", 10)), {}, 600);
        return okWith("content", content);
    });
}

}  // namespace video_test
