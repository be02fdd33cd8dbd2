// Tasks and their rewards: the list shows which rewards the account took; a
// reward of a finished task adds its coins to the balance once. A kind of
// task the account has looked at is remembered (the red points of the task
// page read it). The achievements of an account: the page's tabs, and each
// tab's content chosen by the request's "type".
#include <ctime>
#include <string>

#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

// Compares ids as text, so a list holding the number 7 also matches the id "7". An account with no
// rewards yet has nothing to iterate and gets false.
bool taken(const Json::Value& rewarded, const std::string& id) {
    for (const auto& item : rewarded) {
        if (item.asString() == id) return true;
    }
    return false;
}

// The day in the machine's local time zone, taken from the service's clock. localtime_r fills a
// struct of the caller's own, where localtime would use a shared one. Ten characters and the
// terminator fit the buffer.
std::string today() {
    const std::time_t now = static_cast<std::time_t>(nowSeconds());
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

Json::Value taskList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value rewarded = perAccount(call.data("tasks")["rewarded"], idOf(user));
    Json::Value body = ok();
    body["task_list"] = Json::Value(Json::arrayValue);
    // Each task is a copy: the stored tasks are shared by all accounts, and the dates set below
    // belong to this account's reply alone.
    for (Json::Value task : call.data("tasks")["tasks"]) {
        const bool mine = taken(rewarded, task.get("id", "").asString());
        // "0" is no date, as the client reads it.
        const std::string date = task.get("get_reward_date", "0").asString();
        // Whether the reward was taken is decided by the account's list, not by the task's own
        // fields. A task stored with a date still shows "0" to an account that has not taken it;
        // one that has sees the stored date when there is one.
        if (!mine) {
            task["get_reward_time"] = "0";
            task["get_reward_date"] = "0";
        } else if (date.empty() || date == "0") {
            // Taken while the service runs: taken today.
            task["get_reward_time"] = std::to_string(nowSeconds());
            task["get_reward_date"] = today();
        }
        body["task_list"].append(Call::shape("ptc::task_entity", task));
    }
    return body;
}

// The checks run from the task's existence through its completion to the earlier payment, and
// nothing is written until all have passed.
Json::Value reward(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string id = call.param("task_id");
    for (const auto& task : call.data("tasks")["tasks"]) {
        if (task.get("id", "").asString() != id) continue;
        if (task.get("complete_time", "0").asString() == "0") return failure(-1, "任务尚未完成");
        // A reference into the state, so the id appended below is found by the next request.
        Json::Value& rewarded = perAccount(call.data("tasks")["rewarded"], idOf(user));
        if (taken(rewarded, id)) return failure(-1, "奖励已领取");
        // Recording the id is what makes the payment happen once: with 100 coins and a "gain_coin"
        // of "30" the balance becomes 130, and a second request stops at the check above.
        // "gain_coin" must be stored as text, since asCString accepts strings only.
        rewarded.append(id);
        (*user)["coin"] = user->get("coin", 0).asInt() + std::atoi(task.get("gain_coin", "0").asCString());
        return ok();
    }
    return failure(-1, "任务不存在");
}

Json::Value viewed(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long kind = call.intParam("task_type", 0);
    // Kinds run from 1 to 3. A request without "task_type" gets the default 0 and is refused here.
    if (kind < 1 || kind > 3) return failure(-1, "未知的任务类型");
    Json::Value& seen = perAccount(call.data("tasks")["viewed"], idOf(user));
    // Keeps the list free of duplicates: looking at a kind again succeeds and changes nothing.
    for (const auto& each : seen) {
        if (each.asInt64() == kind) return ok();
    }
    seen.append(Json::Int64(kind));
    return ok();
}

Json::Value achievementTabs(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["content"] = call.data("tasks")["achievements"]["tabs"];
    return body;
}

// The levels with how many of the account's medals stand at each.
Json::Value levelsOf(const Json::Value& levels, const Json::Value& medals) {
    Json::Value counted = levels;
    for (Json::Value& level : counted) {
        int count = 0;
        // The comparison adds 1 or 0: medals at levels 1, 1 and 3 give levels 1, 2, 3 the counts
        // 2, 0, 1. Json values of different types are unequal, so a level stored as "1" in one
        // list and 1 in the other would not be counted.
        for (const auto& medal : medals) count += medal["level"] == level["level"];
        level["count"] = count;
    }
    return counted;
}

Json::Value achievementsByType(Call& call) {
    if (!call.user()) return loginExpired();
    // Read through a const reference, so looking up an unknown account yields null instead of
    // adding an entry to the state; the scores then fall back to 0.
    const Json::Value& data = call.data("tasks")["achievements"];
    const std::string type = call.param("type");
    // The account shown is the one the request names; the signed-in user is only required to
    // exist.
    const std::string account = std::to_string(call.intParam("account_id", 0));
    Json::Value content(Json::objectValue);
    if (type == "personal_achievement") {
        const Json::Value& mine = data["accounts"][account];
        content["achievement_level"] = levelsOf(data["levels"], mine["achievements"]);
        content["accumulate_score"] = mine.get("accumulate_score", 0);
        content["week_accumulate_score"] = mine.get("week_accumulate_score", 0);
        // An account without achievements gets an empty array here, not null.
        content["achievements"] = mine.isMember("achievements") ? mine["achievements"] : Json::Value(Json::arrayValue);
    } else if (type == "week_ranking" || type == "total_ranking") {
        // The type doubles as the key of its list in the state.
        const Json::Value& list = data[type];
        content["rank_list"] = list;
        content["my_score"] = "0";
        content["my_rank"] = "未上榜";
        // The rank is the position in the list, which must therefore be stored best first: index 0
        // gives "1". An account that is not listed keeps the score "0" and the text set above.
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            if (list[i]["account_id"].asString() != account) continue;
            content["my_score"] = list[i]["sum_score"];
            content["my_rank"] = std::to_string(i + 1);
        }
    } else if (type == "rule") {
        content = data["rule"];
    } else {
        return failure(-1, "未知的成就类型");
    }
    Json::Value body = ok();
    body["content"] = content;
    return body;
}

void installTasks(LocalService& service) {
    service.handle("Task", "get_task_list", taskList);
    service.handle("Task", "get_task_reward", reward);
    service.handle("Task", "view_task_list", viewed);
    service.handle("achievement", "get_achievement_tabs", achievementTabs);
    service.handle("achievement", "get_achievement_by_type", achievementsByType);
}

} // namespace

LOCAL_SERVICE_HANDLERS("tasks", installTasks);

} // namespace localservice
