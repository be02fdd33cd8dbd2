/*
 * Answers the arena pages' web calls from one small State and gives the tests ways to change it,
 * press keys and wait for results. SetUp installs the handlers once the base fixture stands; each
 * handler that reads the state holds the mutex that edit, savedNow and release also take. A rename
 * or delete rewrites the saved list, so a later list request shows the change. An answer held by
 * holdProcess waits on the condition variable until release, which TearDown calls before the base
 * fixture is taken down.
 */
#include "ArenaVideoTestSupport.h"

#include <algorithm>
#include <chrono>

#include <json/writer.h>

#include "ui/DialogWaiting.h"
#include "ui/Toast.h"
#include "ui/ToastManager.h"

namespace arena_video_test {

std::string jsonText(const Json::Value& value);

namespace {

constexpr int kPadA = 1004;
constexpr int kPadB = 1005;

Json::Value fighterOf(int accountId, const std::string& nickname, int score) {
    Json::Value fighter;
    fighter["account_id"] = accountId;
    fighter["nickname"] = nickname;
    fighter["score"] = score;
    fighter["vip_level"] = 0;
    fighter["svip_level"] = 0;
    return fighter;
}

// A message the caller has set survives, as the "done" of a rename or delete does, which the page
// then shows as a toast; otherwise it is "ok".
std::string answer(Json::Value body) {
    body["ret"] = 0;
    if (!body.isMember("msg")) body["msg"] = "ok";
    return jsonText(body);
}

// The callback runs only for a ret of 0, so a refused rename or delete leaves the saved list as it
// was. kDropped is tested first because it is non-zero too.
webapitest::WebApiReply failOr(int ret, const std::function<std::string()>& ok) {
    if (ret == kDropped) return webapitest::WebApiReply::dropped();
    if (ret != 0) return webapitest::WebApiReply::failure(ret, "busy");
    return webapitest::WebApiReply::json(ok());
}

}  // namespace

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

// The numbers follow from the fight id so that tests can tell them apart: fight 1 has video id
// 9001, 31 plays and 1 + 2 = 3 thumbs.
Json::Value battleVideo(int fightId, const std::string& name) {
    Json::Value video;
    video["fight_id"] = fightId;
    video["fight_video_id"] = 9000 + fightId;
    video["video_name"] = name;
    video["game_name"] = "拳皇97";
    video["game_id"] = 12;
    video["inner_thumb_up"] = 1;
    video["outer_thumb_up"] = 2;
    video["inner_played_time"] = 30 + fightId;
    video["superscript"] = 0;
    video["video_status"] = "";
    video["share_url"] = "";
    video["p1_account_info"] = fighterOf(catalogue_test::kAccountId, "我自己", 1200);
    video["p2_account_info"] = fighterOf(kOtherAccount, "对手甲", 1100);
    return video;
}

Json::Value match(int rivalId, const std::string& nickname, int result, int myScore, int changed, long long when) {
    Json::Value entry;
    entry["result"] = result;
    entry["my_score"] = myScore;
    entry["changed_score"] = changed;
    entry["op_aid"] = rivalId;
    entry["op_nickname"] = nickname;
    entry["op_score"] = 1500;
    entry["op_vip_level"] = 0;
    entry["op_svip_level"] = 0;
    entry["timestamp"] = Json::Int64(when);
    return entry;
}

void VideoPagesFixture::SetUp() {
    CatalogueFixture::SetUp();
    // A fatal assertion ends only the function it stands in, so the base SetUp may have stopped
    // halfway and still returned here.
    if (HasFatalFailure()) return;
    install();
}

void VideoPagesFixture::TearDown() {
    release();
    CatalogueFixture::TearDown();
}

// The change runs with the mutex held, so it must not call edit, savedNow or release, which lock
// it again.
void VideoPagesFixture::edit(const std::function<void(State&)>& change) {
    std::lock_guard<std::mutex> guard(lock);
    change(state);
}

Json::Value VideoPagesFixture::savedNow() const {
    std::lock_guard<std::mutex> guard(lock);
    return state.saved;
}

void VideoPagesFixture::release() {
    {
        // Clearing the flag under the mutex keeps a handler from missing the wake-up between its
        // check and its sleep.
        std::lock_guard<std::mutex> guard(lock);
        state.holdProcess = false;
    }
    released.notify_all();
}

void VideoPagesFixture::install() {
    api.handle("Fight", "fight_game_detail", [this](const webapitest::WebApiRequest&) {
        std::lock_guard<std::mutex> guard(lock);
        return failOr(state.historyRet, [this] {
            Json::Value body;
            body["fight_game_detail"] = state.history;
            return answer(body);
        });
    });
    api.handle("video", "fight_video_by_game", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> guard(lock);
        const long long page = request.intParam("page", 1);
        // Pages are counted from 1, and a page outside the list has no videos.
        const int count = page >= 1 && page <= static_cast<long long>(state.arenaPages.size())
                              ? state.arenaPages[static_cast<size_t>(page - 1)]
                              : 0;
        Json::Value body;
        body["result"]["game_name"] = state.arenaGameName;
        body["result"]["page"] = Json::Int64(page);
        body["result"]["video_list"] = Json::Value(Json::arrayValue);
        for (int i = 0; i < count; ++i) {
            // Ids stay distinct across pages of up to 100 videos: page 1 starts at 100, page 2 at
            // 200.
            Json::Value video = battleVideo(static_cast<int>(page) * 100 + i, "录像" + std::to_string(i));
            video["game_name"] = state.arenaGameName;
            body["result"]["video_list"].append(video);
        }
        return webapitest::WebApiReply::json(answer(body));
    });
    api.handle("video", "my_arena_video_list", [this](const webapitest::WebApiRequest& request) {
        std::lock_guard<std::mutex> guard(lock);
        const long long page = request.intParam("page", 1);
        const long long rows = request.intParam("row", 10);
        if (page >= state.savedFailFrom) return webapitest::WebApiReply::dropped();
        return failOr(state.savedRet, [&] {
            Json::Value body;
            body["result"] = Json::Value(Json::arrayValue);
            // With 13 saved and 10 rows, page 2 runs from 10 to 12 and returns three; a page past
            // the end returns an empty list.
            for (long long i = (page - 1) * rows; i < page * rows && i < static_cast<long long>(state.saved.size());
                 ++i) {
                body["result"].append(state.saved[static_cast<Json::ArrayIndex>(i)]);
            }
            return answer(body);
        });
    });
    api.handle("video", "process_saved_arena_video", [this](const webapitest::WebApiRequest& request) {
        std::unique_lock<std::mutex> guard(lock);
        // The wait gives up the mutex, so the test can still edit and release meanwhile. After 20
        // seconds the answer goes out even if nobody released it.
        released.wait_for(guard, std::chrono::seconds(20), [this] { return !state.holdProcess; });
        return failOr(state.processRet, [&] {
            const long long fightId = request.intParam("fight_id", -1);
            // Type "u" keeps the matching video under its new name and in its place; another type
            // leaves it out. An unknown fight id changes nothing.
            Json::Value kept(Json::arrayValue);
            for (Json::Value& video : state.saved) {
                if (video["fight_id"].asInt64() != fightId) {
                    kept.append(video);
                } else if (request.param("type") == "u") {
                    video["video_name"] = request.param("name");
                    kept.append(video);
                }
            }
            state.saved = kept;
            Json::Value body;
            body["msg"] = "done";
            std::string text = answer(body);
            return text;
        });
    });
    api.handle("video", "share_video", [](const webapitest::WebApiRequest&) {
        return webapitest::WebApiReply::ok();
    });
}

bool VideoPagesFixture::waitForToast(const std::string& text) {
    return pumpUntil([&] {
        for (Toast* toast : catalogue_test::dialogsOf<Toast>()) {
            if (webapi_test::textOf(toast) == text) return true;
        }
        return false;
    });
}

bool VideoPagesFixture::waitForToastStarting(const std::string& prefix) {
    return pumpUntil([&] {
        for (Toast* toast : catalogue_test::dialogsOf<Toast>()) {
            // Searching backwards from position 0 can only match at the start, so this is a
            // starts-with test.
            if (webapi_test::textOf(toast).rfind(prefix, 0) == 0) return true;
        }
        return false;
    });
}

void VideoPagesFixture::clearToasts() {
    // Without this, a toast left by an earlier case could satisfy the next wait for the same text.
    for (Toast* toast : catalogue_test::dialogsOf<Toast>()) toast->removeFromParent();
    ToastManager::destroyInstance();
    pump.frames(1);
}

void VideoPagesFixture::pressA() { padStroke(kPadA); }
void VideoPagesFixture::pressB() { padStroke(kPadB); }

bool VideoPagesFixture::waitForCalls(const std::string& module, const std::string& action, size_t count) {
    // The count covers the whole test, not the time since the last wait. A logged request may
    // still be unanswered, so callers also wait for the waiting dialog to go before they read the
    // page.
    return pumpUntil([&] { return requestsOf(module, action).size() >= count; });
}

void VideoPagesFixture::click(cocos2d::testing::FramePump& pump, cocos2d::Node* widget) {
    webapi_test::touchCentre(pump, widget);
}

}  // namespace arena_video_test
