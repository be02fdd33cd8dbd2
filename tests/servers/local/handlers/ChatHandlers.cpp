// Friends and chat: the friend list, who is online, the privacy settings and
// the quick phrases. The installer gives the IM server every account's name
// and face and the seeded chat history, each message in the clients' own
// form (the JSON of a chat message record in a text element); messages sent
// while the service runs join the history with their elements as sent, and
// the state folder keeps them.
#include "ChatHistory.h"
#include "LocalService.h"
#include "ServiceRegistry.h"

#include <cstdlib>
#include <memory>

namespace localservice {

namespace {

// Every account's name and face, as the IM server shows them before the
// account signs in and sets its own; an account whose record does not read
// shows none.
void giveProfiles(ImTestServer& im, const Json::Value& state) {
    const Json::Value& data = state["accounts"];
    const Json::Value& accounts = data.isObject() ? data["accounts"] : Json::Value::nullSingleton();
    if (!accounts.isArray()) return;
    for (const Json::Value& account : accounts) {
        const Json::Value& user = account.isObject() ? account["user"] : Json::Value::nullSingleton();
        const long long id = idOf(&user);
        if (id <= 0) continue;
        const Json::Value& nickname = user["nickname"];
        const Json::Value& avatar = user["avatar"];
        im.setProfile(std::to_string(id), nickname.isString() ? nickname.asString() : "",
                      avatar.isString() ? avatar.asString() : "");
    }
}

// A friend of the account as the friend lists show him.
Json::Value listedUser(Json::Value& account) {
    Json::Value record = account["user"];
    // Whoever holds a login token counts as online.
    record["online"] = account["tokens"].size() > 0 ? 1 : 0;
    record["gamestatus"] = "";
    return Call::shape("ptc::userinfo", record);
}

// Whether a relation of the user to an account puts it on the list of the
// type: friends follow each other (1), the followed (2), the fans (3), the
// blacklist (5).
bool listedAs(long long type, int relation) {
    switch (type) {
        case 1: return relation == 4;
        case 2: return relation == 1 || relation == 4;
        case 3: return relation == 3 || relation == 4;
        case 5: return relation == 2;
        default: return false;
    }
}

// The lists follow the relations the profile pages change, so a friend the
// user stops following leaves the friends for the fans.
Json::Value friendList(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    const long long type = call.intParam("type", 1);
    Json::Value list(Json::arrayValue);
    for (Json::Value* other : call.users()) {
        const long long id = idOf(other);
        if (id == idOf(user) || !listedAs(type, relationBetween(call, idOf(user), id))) continue;
        if (Json::Value* account = call.accountById(id)) list.append(listedUser(*account));
    }
    Json::Value body = ok();
    body["content"] = pageOf(list, call.intParam("page", 1), call.intParam("rows", 50));
    return body;
}

// Everyone but the user and his friends, then the demo's other players.
Json::Value recommended(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value list(Json::arrayValue);
    for (Json::Value* other : call.users()) {
        const long long id = idOf(other);
        if (id == idOf(user) || relationBetween(call, idOf(user), id) == 4) continue;
        if (Json::Value* account = call.accountById(id)) {
            Json::Value record = listedUser(*account);
            record["recommend_reason"] = "新玩家";
            list.append(record);
        }
    }
    for (const auto& extra : call.data("chat")["recommended"]) list.append(Call::shape("ptc::userinfo", extra));
    Json::Value body = ok();
    body["content"] = list;
    return body;
}

// Accounts whose nickname holds the text, or whose id it is.
Json::Value search(Call& call) {
    if (!call.user()) return loginExpired();
    const std::string target = call.param("target");
    Json::Value list(Json::arrayValue);
    for (Json::Value* other : call.users()) {
        const std::string nickname = other->get("nickname", "").asString();
        const bool found = !target.empty() && (nickname.find(target) != std::string::npos ||
                                               std::to_string(idOf(other)) == target);
        if (!found) continue;
        if (Json::Value* account = call.accountById(idOf(other))) list.append(listedUser(*account));
    }
    Json::Value body = ok();
    body["content"] = list;
    return body;
}

// The service's notices, seven (or what "rows" asks) to a page.
Json::Value messageList(Call& call) {
    if (!call.user()) return loginExpired();
    const Json::Value& all = call.data("chat")["messages"];
    const Json::Value list = all.isArray() ? all : Json::Value(Json::arrayValue);
    const long long page = call.intParam("page", 1);
    Json::Value body = ok();
    Json::Value& content = body["msg_list"];
    content["total"] = static_cast<int>(list.size());
    int unread = 0;
    for (const auto& m : list) unread += m.get("unread", 0).asInt() != 0 ? 1 : 0;
    content["unread"] = unread;
    content["page"] = Json::Int64(page);
    content["rows"] = Json::Int64(call.intParam("rows", 7));
    content["msg_list"] = Call::shapeEach("ptc::msg_list_entity", pageOf(list, page, call.intParam("rows", 7)));
    return body;
}

Json::Value readMessage(Call& call) {
    if (!call.user()) return loginExpired();
    Json::Value& all = call.data("chat")["messages"];
    if (Json::Value* message = all.isArray() ? findById(all, "id", call.intParam("msgid", -1)) : nullptr) {
        (*message)["unread"] = 0;
    }
    return ok();
}

Json::Value onlineStatus(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["content"] = Json::Value(Json::arrayValue);
    std::string ids = call.param("account_ids");
    std::size_t at = 0;
    while (at <= ids.size()) {
        const std::size_t comma = std::min(ids.find(',', at), ids.size());
        const std::string id = ids.substr(at, comma - at);
        at = comma + 1;
        char* end = nullptr;
        const long long number = std::strtoll(id.c_str(), &end, 10);
        if (id.empty() || *end) continue;
        Json::Value* account = call.accountById(number);
        Json::Value status(Json::objectValue);
        status["id"] = Json::Int64(number);
        status["online"] = account && (*account)["tokens"].size() > 0 ? 1 : 0;
        // The same relation the profile page shows: the chat's menu offers
        // what the user can change about it.
        status["rel"] = relationBetween(call, idOf(user), number);
        body["content"].append(status);
    }
    return body;
}

// Whom the account lets through, as relation codes: who brings a notice of
// a new message and who may look at its page. Until it sets them it has the
// demo's defaults.
const char* const kPrivacyKeys[] = {"new_message_remind", "personal_info_lookup"};

Json::Value privacyOf(Call& call, long long accountId) {
    Json::Value& privacy = call.data("chat")["privacy"];
    Json::Value chosen = privacy["default"];
    const Json::Value& own = privacy["accounts"][std::to_string(accountId)];
    for (const char* key : kPrivacyKeys) {
        if (own.isMember(key)) chosen[key] = own[key];
        if (!chosen[key].isString()) chosen[key] = "";
    }
    return chosen;
}

Json::Value privacy(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value body = ok();
    body["content"] = privacyOf(call, idOf(user));
    body["content"]["account_id"] = Json::Int64(idOf(user));
    return body;
}

// A change names only the list it changes.
Json::Value setPrivacy(Call& call) {
    Json::Value* user = call.user();
    if (!user) return loginExpired();
    Json::Value& own = call.data("chat")["privacy"]["accounts"][std::to_string(idOf(user))];
    for (const char* key : kPrivacyKeys) {
        if (call.request().has(key)) own[key] = call.param(key);
    }
    return ok();
}

Json::Value phrases(Call& call) {
    Json::Value body = ok();
    const Json::Value& sentences = call.data("chat")["common_sentences"];
    body["content"] = sentences.isArray() ? sentences : Json::Value(Json::arrayValue);
    return body;
}

void installChat(LocalService& service) {
    service.handle("Friend", "my_friend", friendList);
    service.handle("Friend", "online_status", onlineStatus);
    service.handle("Friend", "get_friend_privacy", privacy);
    service.handle("Friend", "set_friend_privacy", setPrivacy);
    service.handle("Friend", "get_recommend_friends", recommended);
    service.handle("Friend", "search", search);
    service.handle("Message", "msg_list", messageList);
    service.handle("Message", "read_msg", readMessage);
    service.handle("Friend", "common_sentence", phrases);
    auto history = std::make_shared<ChatHistory>();
    service.withState([&](Json::Value& state) {
        giveProfiles(service.im(), state);
        history->load(service, state);
        return 0;
    });
    // Every message the IM server stores joins the history, so a restarted
    // service holds the conversations as they were.
    LocalService* self = &service;
    service.im().onStored([self, history](const std::string& from, const std::string& to,
                                          const ImTestServer::Elements& elems, int64_t time, int64_t seq,
                                          const std::string& msgid) {
        Json::Value message(Json::objectValue);
        message["from"] = Json::Int64(std::strtoll(from.c_str(), nullptr, 10));
        message["to"] = Json::Int64(std::strtoll(to.c_str(), nullptr, 10));
        message["time"] = Json::Int64(time);
        // Kept with its sequence and identity: a client's read of what it
        // missed, and a resend of its answer lost, mean the same message
        // after a restart.
        message["seq"] = Json::Int64(seq);
        if (!msgid.empty()) message["msgid"] = msgid;
        message["elems"] = Json::Value(Json::arrayValue);
        for (const auto& [type, text] : elems) {
            Json::Value elem(Json::objectValue);
            elem["type"] = type;
            elem["text"] = text;
            message["elems"].append(elem);
        }
        history->keep(*self, message);
    });
}

} // namespace

LOCAL_SERVICE_HANDLERS("chat", installChat);

} // namespace localservice
