// Relations between players and the private names they give each other:
// the relation a profile page shows, the relation changes (follow, stop,
// remove a fan, blacklist and lift it) and the remarks.
#include "LocalService.h"
#include "ServiceRegistry.h"


#include <cstdlib>

#include <json/writer.h>

namespace localservice {

namespace {

constexpr int kRelationPush = 11;

// The lobby tells the user of the relation he now has to the player, as the
// real service does after every change: pages the user left meanwhile (the
// friend lists under the profile) learn of it when they show again.
void pushRelation(Call& call, long long me, long long player, int relation) {
    Json::Value change(Json::objectValue);
    change["friend_account_id"] = Json::Int64(player);
    change["new_relation"] = relation;
    call.service().pushNotice(me, kRelationPush, change);
}

bool holds(const Json::Value& list, long long id) {
    for (const auto& each : list) {
        if (each.asInt64() == id) return true;
    }
    return false;
}

void drop(Json::Value& list, long long id) {
    Json::Value kept(Json::arrayValue);
    for (const auto& each : list) {
        if (each.asInt64() != id) kept.append(each);
    }
    list = kept;
}

void add(Json::Value& list, long long id) {
    if (!holds(list, id)) list.append(Json::Int64(id));
}

// The account_id key as a number; -1 when it is no id.
long long playerOf(Call& call) {
    const std::string text = call.param("account_id");
    char* end = nullptr;
    const long long id = std::strtoll(text.c_str(), &end, 10);
    return text.empty() || *end ? -1 : id;
}

Json::Value relation(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long player = playerOf(call);
    if (player < 0) return failure(1, "参数错误");
    Json::Value body = ok();
    body["content"]["rel"] = relationBetween(call, idOf(user), player);
    return body;
}

Json::Value operate(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long player = playerOf(call);
    if (player < 0 || !call.accountById(player)) return failure(1, "用户不存在");
    const long long me = idOf(user);
    Json::Value& data = call.data("profile");
    const std::string action = call.param("action");
    Json::Value body = ok();
    body["content"]["res"] = 0;
    body["content"]["msg"] = "";
    if (action == "1") {
        if (holds(perAccount(data["blacklists"], player), me)) {
            body["content"]["res"] = 1;
            body["content"]["msg"] = "对方已将你拉黑，无法关注";
        } else {
            add(perAccount(data["follows"], me), player);
        }
    } else if (action == "-1") {
        drop(perAccount(data["follows"], me), player);
    } else if (action == "0") {
        drop(perAccount(data["follows"], player), me);
    } else if (action == "2") {
        add(perAccount(data["blacklists"], me), player);
        drop(perAccount(data["follows"], me), player);
    } else if (action == "-2") {
        drop(perAccount(data["blacklists"], me), player);
    } else {
        return failure(1, "参数错误");
    }
    const int now = relationBetween(call, me, player);
    body["content"]["rel"] = now;
    if (body["content"]["res"].asInt() == 0) pushRelation(call, me, player, now);
    return body;
}

Json::Value getRemark(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    const Json::Value& mine = call.data("profile")["remarks"][std::to_string(idOf(user))];
    const std::string key = std::to_string(playerOf(call));
    if (mine.isMember(key)) body["remark"] = mine[key].asString();
    return body;
}

Json::Value saveRemark(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long player = playerOf(call);
    if (player < 0) return failure(1, "参数错误");
    // The query's values arrive decoded: what the user typed.
    call.data("profile")["remarks"][std::to_string(idOf(user))][std::to_string(player)] = call.param("remark");
    return ok();
}

Json::Value reportReasons(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value body = ok();
    body["return_code"] = call.data("profile")["report_reasons"];
    if (!body["return_code"].isArray()) body["return_code"] = Json::Value(Json::arrayValue);
    return body;
}

// The report comes as a form; the service keeps what it names.
Json::Value report(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value entry(Json::objectValue);
    entry["reporter"] = Json::Int64(idOf(call.user()));
    for (const char* key : {"other_id", "type_message", "message"}) entry[key] = call.param(key);
    call.data("profile")["reports"].append(entry);
    Json::Value body = ok();
    body["return_mes"] = "举报成功，我们会尽快处理";
    return body;
}

void installProfile(LocalService& service) {
    service.handle("Friend", "relation", relation);
    service.handle("Friend", "operate", operate);
    service.handle("Friend", "get_remark", getRemark);
    service.handle("Friend", "remark", saveRemark);
    service.handle("Friend", "get_report_type", reportReasons);
    // The report is the client's own form POST, outside the generated calls,
    // so its answer has no record to be checked against: answered by the
    // web API server directly, with the state locked as for the others.
    LocalService* self = &service;
    service.webApi().handle("Friend", "set_report_message", [self](const webapitest::WebApiRequest& request) {
        const Json::Value body = self->withState([&](Json::Value& state) {
            Call call(*self, request, state);
            return report(call);
        });
        Json::StreamWriterBuilder writer;
        writer["indentation"] = "";
        return webapitest::WebApiReply::json(Json::writeString(writer, body));
    });
}

}  // namespace

LOCAL_SERVICE_HANDLERS("profile", installProfile);

}  // namespace localservice
