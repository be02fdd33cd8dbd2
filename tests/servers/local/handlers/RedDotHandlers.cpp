// Red dots: the marks the service asks the client to show. The home page's
// request names no type and gets the home data's "red_dot_list", with the
// account's own task counts (as the task page's); the region
// page's (type 2) names regions of the region data's "red_dots"; the task
// page's (type 5) counts, per kind of task, the finished tasks whose reward
// the account has not taken and the tasks of a kind it has not looked at.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

constexpr long long kRegionDots = 2;
constexpr long long kTaskDots = 5;

bool listed(const Json::Value& list, const Json::Value& value) {
    for (const auto& each : list) {
        if (each.asString() == value.asString()) return true;
    }
    return false;
}

Json::Value taskDots(Call& call, long long accountId) {
    Json::Value& tasks = call.data("tasks");
    const Json::Value rewarded = perAccount(tasks["rewarded"], accountId);
    const Json::Value seen = perAccount(tasks["viewed"], accountId);
    const char* const names[] = {"grow", "daily", "activity"};
    Json::Value dots(Json::objectValue);
    for (int kind = 1; kind <= 3; ++kind) {
        int unrewarded = 0;
        int unread = 0;
        for (const auto& task : tasks["tasks"]) {
            if (task.get("task_type", "").asString() != std::to_string(kind)) continue;
            const bool finished = task.get("complete_time", "0").asString() != "0";
            unrewarded += finished && !listed(rewarded, task["id"]);
            unread += !listed(seen, Json::Value(std::to_string(kind)));
        }
        dots[std::string(names[kind - 1]) + "_task_unreward_count"] = unrewarded;
        dots[std::string(names[kind - 1]) + "_task_unread"] = unread;
    }
    return dots;
}

Json::Value redDotList(Call& call) {
    if (!call.user()) return loginExpired();
    const long long type = call.intParam("type", 0);
    const Json::Value& home = call.data("home")["red_dot_list"];
    Json::Value dots = type == 0 && home.isObject() ? home : Json::Value(Json::objectValue);
    if (type == kRegionDots) {
        Json::Value named(Json::arrayValue);
        Json::Value& regions = call.data("regions");
        for (const Json::Value& id : regions["red_dots"]) {
            const Json::Value* region = findById(regions["regions"], "id", id.asInt64());
            if (!region) continue;
            Json::Value entry;
            for (const char* key : {"id", "name", "status"}) entry[key] = (*region)[key];
            named.append(entry);
        }
        dots["type2"] = Call::shapeEach("ptc::reddot_region_entity", named);
    }
    // The home page's task tile counts the same rewards as the task page.
    if (type == kTaskDots || type == 0) dots["type5"] = taskDots(call, idOf(call.user()));
    Json::Value body = ok();
    body["red_dot_list"] = dots;
    return body;
}

void installRedDots(LocalService& service) { service.handle("Banner", "get_reddot_list", redDotList); }

} // namespace

LOCAL_SERVICE_HANDLERS("reddots", installRedDots);

} // namespace localservice
