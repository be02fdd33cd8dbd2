// Tasks and their rewards: the list shows which rewards the account took; a
// reward of a finished task adds its coins to the balance once.
#include "LocalService.h"
#include "ServiceRegistry.h"

namespace localservice {

namespace {

bool taken(const Json::Value& rewarded, const std::string& id) {
    for (const auto& item : rewarded) {
        if (item.asString() == id) return true;
    }
    return false;
}

Json::Value taskList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const Json::Value rewarded = perAccount(call.data("tasks")["rewarded"], idOf(user));
    Json::Value body = ok();
    body["task_list"] = Json::Value(Json::arrayValue);
    for (Json::Value task : call.data("tasks")["tasks"]) {
        const bool mine = taken(rewarded, task.get("id", "").asString());
        if (!mine) {
            task["get_reward_time"] = "0";
            task["get_reward_date"] = "";
        }
        body["task_list"].append(Call::shape("ptc::task_entity", task));
    }
    return body;
}

Json::Value reward(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const std::string id = call.param("task_id");
    for (const auto& task : call.data("tasks")["tasks"]) {
        if (task.get("id", "").asString() != id) continue;
        if (task.get("complete_time", "0").asString() == "0") return failure(-1, "任务尚未完成");
        Json::Value& rewarded = perAccount(call.data("tasks")["rewarded"], idOf(user));
        if (taken(rewarded, id)) return failure(-1, "奖励已领取");
        rewarded.append(id);
        (*user)["coin"] = user->get("coin", 0).asInt() + std::atoi(task.get("gain_coin", "0").asCString());
        return ok();
    }
    return failure(-1, "任务不存在");
}

void installTasks(LocalService& service) {
    service.handle("Task", "get_task_list", taskList);
    service.handle("Task", "get_task_reward", reward);
}

} // namespace

LOCAL_SERVICE_HANDLERS("tasks", installTasks);

} // namespace localservice
