/*
 * Answers the arena's web API calls from a few fields that the cases change, and offers helpers to
 * open pages and wait for traffic. SetUp registers handlers that read those fields when a request
 * arrives, so a serve call affects later requests without registering anything again. The handlers
 * and the serve methods share serverMutex, which keeps a record and its ret consistent with each
 * other. On the way back, callsOf and hallRequests read the logs of the web API and the lobby, and
 * the wait methods pump until those logs are long enough.
 */
#include "ArenaTestSupport.h"

#include <json/writer.h>

#include <algorithm>

#include "arena/ArenaPages.h"
#include "base/CCDirector.h"
#include "ninja/NinjaPages.h"
#include "net/localserver/PageActionServices.h"
#include "tarnix/lobby/GlsRecords.h"
#include "ui/DialogWaiting.h"

namespace arena_test {

namespace {

std::string text(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the JSON writer put the whole value on one line.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

webapitest::WebApiReply answer(int ret, const char* member, const Json::Value& body) {
    // kDropped is also non-zero, so it must be tested before the general failure. With ret 0 the
    // body goes under the given member next to ret and msg; otherwise it is ignored.
    if (ret == kDropped) return webapitest::WebApiReply::dropped();
    if (ret != 0) return webapitest::WebApiReply::failure(ret, "busy");
    Json::Value whole;
    whole["ret"] = 0;
    whole["msg"] = "ok";
    whole[member] = body;
    return webapitest::WebApiReply::json(text(whole));
}

Json::Value rankRecord(int place) {
    Json::Value r;
    // Places count from 0 and give distinct ids with falling scores: place 0 is account 5000 with
    // score 3000, place 21 is account 5021 with score 2979.
    r["account_id"] = 5000 + place;
    r["score"] = 3000 - place;
    r["nickname"] = "player" + std::to_string(place);
    r["level"] = 10;
    r["vip_level"] = 0;
    r["svip_level"] = 0;
    r["avatar"] = "";
    r["gender"] = 2;
    r["account_title_image"] = "";
    r["account_title_gif_image"] = "";
    r["star_num"] = 0;
    r["faith_icon"] = "";
    r["faith_level"] = 0;
    return r;
}

}  // namespace

Json::Value arenaRecord(int gameId, const std::string& name, int status, int roomType, int reddot) {
    Json::Value game;
    game["game_id"] = gameId;
    // Derived from the game id, so game 12 gets 112 here, whereas arenaInfo uses kFightGameId for
    // the same field.
    game["fight_game_id"] = gameId + 100;
    game["game_name"] = name;
    game["fight_pic"] = "";
    game["fight_status"] = status;
    game["room_type"] = roomType;
    game["reddot"] = reddot;
    return game;
}

Json::Value fighter(int accountId, int score, int vip, int svip, const std::string& title, const std::string& titleGif) {
    Json::Value f;
    f["account_id"] = accountId;
    f["nickname"] = "f" + std::to_string(accountId);
    f["avatar"] = "";
    f["score"] = score;
    f["vip_level"] = vip;
    f["svip_level"] = svip;
    f["account_title_image"] = title;
    f["account_title_gif_image"] = titleGif;
    return f;
}

Json::Value ArenaFixture::arenaInfo(int actionType, const std::string& param, const std::string& gameName) {
    Json::Value record;
    record["action"]["type"] = actionType;
    record["action"]["param"] = param;
    record["action"]["image"] = "";
    // A reference into the record, so the writes below land in it. The result is a plain value
    // that a case can alter before handing it to serveArenaInfo.
    Json::Value& mine = record["myrecord"];
    mine["score"] = 1200;
    mine["rank_str"] = "8";
    mine["fight_count"] = 30;
    mine["win_count"] = 0;
    mine["highest_score"] = 1500;
    mine["longest_co_win_num"] = -1;
    mine["rule_url"] = "https://rules.zerva.test/arena";
    mine["game_info"]["game_id"] = kGameId;
    mine["game_info"]["fight_game_id"] = kFightGameId;
    mine["game_info"]["game_name"] = gameName;
    // An explicit array is written as []; an untouched Json::Value would be written as null.
    mine["chargepoints"] = Json::Value(Json::arrayValue);
    record["reddot_ninja"] = 0;
    record["reddot_market"] = 0;
    return record;
}

void ArenaFixture::SetUp() {
    LobbyFixture::SetUp();
    if (HasFatalFailure()) return;
    connect();
    if (HasFatalFailure()) return;
    registerArenaPages();
    // The card hall's ninja pages and team dialog.
    registerNinjaPages();
    PageActionServices::setRouter([this](int action, const std::string& json) { routed.emplace_back(action, json); });
    // Set without the lock because the handlers that read these fields are registered only further
    // down.
    arenaList = Json::Value(Json::arrayValue);
    arenaInfoRecord = arenaInfo(0, "", "拳皇97");
    api.handle("Fight", "fight_hall", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value hall;
        hall["activity"] = Json::Value(Json::arrayValue);
        hall["game_list"] = arenaList;
        return answer(arenaListRet, "fight_hall", hall);
    });
    api.handle("Fight", "fight_game_record", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> lock(serverMutex);
        return answer(arenaInfoRet, "fight_game_record", arenaInfoRecord);
    });
    api.handle("Fight", "fight_game_rank", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(serverMutex);
        const int page = static_cast<int>(request.intParam("page", 1));
        const int rows = static_cast<int>(request.intParam("rows", 20));
        // Checked before any list is built: with rankFailFrom 2, page 1 is served and page 2 is
        // dropped.
        if (page >= rankFailFrom) return webapitest::WebApiReply::dropped();
        Json::Value list;
        list["fight_game_rank_data"] = Json::Value(Json::arrayValue);
        // Pages count from 1 and places from 0. With 45 players and 20 rows, page 3 covers places
        // 40 to 44, and page 4 is an empty list rather than an error.
        for (int place = (page - 1) * rows; place < std::min(rankTotal, page * rows); ++place) {
            list["fight_game_rank_data"].append(rankRecord(place));
        }
        // Division rounded up: 45 players at 20 rows give 64 / 20 = 3 pages, and no players give
        // 0.
        list["pages"] = (rankTotal + rows - 1) / rows;
        return answer(0, "ranklist", list).delayed(rankDelayMs);
    });
    api.handle("video", "fight_video_by_game", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> lock(serverMutex);
        Json::Value result;
        // The page is only echoed: the list below holds videoCount videos whichever page is asked
        // for.
        result["page"] = static_cast<int>(request.intParam("page", 1));
        result["rows"] = 10;
        result["count"] = videoCount;
        result["game_name"] = "拳皇97";
        result["video_list"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < videoCount; ++i) {
            Json::Value video;
            video["fight_video_id"] = 700 + i;
            video["short_pic"] = "";
            // The two sides differ on purpose within one video: the first has a vip level and a
            // score that rises with i, the second an svip level, a fixed score and an animated
            // title.
            video["p1_account_info"] = fighter(1, 100 + i, 2, 0);
            video["p2_account_info"] = fighter(2, 90, 0, 3, "", "https://titles.zerva.test/t.gif");
            result["video_list"].append(video);
        }
        return answer(videoRet, "result", result);
    });
}

void ArenaFixture::TearDown() {
    // Pages still on the stack go first, while the glue they talk to lives.
    cocos2d::Director::getInstance()->popToRootScene();
    // The director switches scenes while drawing frames, so the pop needs some before the base
    // takes the fixture apart.
    pump.frames(2);
    LobbyFixture::TearDown();
}

void ArenaFixture::serveArenas(const std::vector<Json::Value>& arenas, int ret) {
    std::lock_guard<std::mutex> lock(serverMutex);
    // Starts from an empty array, so an empty vector serves [] and arenas from an earlier call do
    // not linger.
    arenaList = Json::Value(Json::arrayValue);
    for (const Json::Value& arena : arenas) arenaList.append(arena);
    arenaListRet = ret;
}

void ArenaFixture::serveArenaInfo(const Json::Value& record, int ret) {
    std::lock_guard<std::mutex> lock(serverMutex);
    arenaInfoRecord = record;
    // Leaving ret out writes 0, which also ends a failure set by an earlier call.
    arenaInfoRet = ret;
}

void ArenaFixture::serveRanking(int total, int failFrom) {
    std::lock_guard<std::mutex> lock(serverMutex);
    rankTotal = total;
    // Leaving failFrom out restores 1000. rankDelayMs is not touched here, so a delay set by the
    // case stays.
    rankFailFrom = failFrom;
}

void ArenaFixture::serveVideos(int count, int ret) {
    std::lock_guard<std::mutex> lock(serverMutex);
    videoCount = count;
    videoRet = ret;
}

bool ArenaFixture::settled() {
    // Gives a fresh page time to start its requests; without these frames the count could still be
    // 0 and the wait would end at once.
    pump.frames(2);
    const bool done = pumpUntil([] { return DialogWaiting::workingCount() == 0; });
    pump.frames(2);
    return done;
}

void ArenaFixture::open(cocos2d::ZervaVirtualScene* scene) {
    ASSERT_NE(nullptr, scene);
    cocos2d::Director::getInstance()->pushScene(scene);
    // A fatal failure here returns only from open, so the caller carries on unless it checks
    // HasFatalFailure.
    ASSERT_TRUE(settled());
}

std::vector<webapitest::WebApiRequest> ArenaFixture::callsOf(const std::string& action) const {
    std::vector<webapitest::WebApiRequest> calls;
    for (const auto& request : api.requests()) {
        // Compares the action name alone, without the module it was registered under.
        if (request.action() == action) calls.push_back(request);
    }
    return calls;
}

bool ArenaFixture::waitForCalls(const std::string& action, size_t count) {
    // More calls than asked for also satisfy this, so a case that needs an exact number must check
    // the size of callsOf afterwards.
    return pumpUntil([&] { return callsOf(action).size() >= count; });
}

std::vector<std::pair<int, int>> ArenaFixture::hallRequests(const std::string& op) const {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& entry : server.requests(op)) {
        // Repeated requests stay as separate pairs in log order, and an argument that is absent
        // reads as 0.
        pairs.emplace_back(entry.args["gameId"].asInt(), entry.args["roomType"].asInt());
    }
    return pairs;
}

bool ArenaFixture::waitForHall(const std::string& op, size_t count) {
    return pumpUntil([&] { return server.requests(op).size() >= count; });
}

void ArenaFixture::pushServerEvent(int type) {
    Tarnix::GlsPush record;
    record.type = type;
    // An empty JSON object, so the type is the only thing that varies between these events.
    record.content = "{}";
    ASSERT_TRUE(push(6, record));
}

}  // namespace arena_test
