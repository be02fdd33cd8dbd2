#include "ChatHistory.h"

#include "LocalService.h"
#include "StateShape.h"

#include <json/writer.h>

#include <string>

namespace localservice {

namespace {

long long accountOf(const Json::Value& message, const char* key) {
    const Json::Value& id = message.isObject() ? message[key] : Json::Value::nullSingleton();
    return id.isIntegral() && readsAsNumber(id) ? id.asInt64() : -1;
}

// Empty when the message can go to the IM server; else why not.
std::string misreading(const Json::Value& message) {
    if (!message.isObject()) return "no message record";
    for (const char* key : {"from", "to"}) {
        if (accountOf(message, key) <= 0) return std::string("no account as its ") + key;
    }
    if (!readsAsNumber(message["time"])) return "its time is no number in range";
    if (message.isMember("elems") && !message["elems"].isArray()) return "its elements are no list";
    if (message["text"].isObject() || message["text"].isArray()) return "its text is no text";
    return {};
}

// A text message as the clients put it on the wire.
std::string chatRecord(const Json::Value& message) {
    Json::Value record(Json::objectValue);
    record["from"] = Json::Int64(message.get("from", -1).asInt64());
    record["to"] = Json::Int64(message.get("to", -1).asInt64());
    record["text"] = message.get("text", "").asString();
    record["type"] = "Text";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, record);
}

// The elements of a kept message ({"type", "text"} each), as the IM server
// stores them.
ImTestServer::Elements elementsOf(const Json::Value& elems) {
    ImTestServer::Elements made;
    for (const Json::Value& elem : elems) {
        if (!elem.isObject()) continue;
        made.emplace_back(elem.get("type", 0).isInt() ? elem.get("type", 0).asInt() : 0,
                          elem.get("text", "").isString() ? elem.get("text", "").asString() : "");
    }
    return made;
}

} // namespace

void loadChatHistory(LocalService& service, Json::Value& state) {
    if (!state.isMember("chat") || !state["chat"].isObject()) return;
    Json::Value& chat = state["chat"];
    Json::Value& history = chat["history"];
    if (!history.isArray()) {
        if (!history.isNull()) service.setAside({"chat.history", "no list"});
        history = Json::Value(Json::arrayValue);
    }
    Json::Value readable(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < history.size(); ++i) {
        const std::string why = misreading(history[i]);
        if (why.empty()) {
            readable.append(std::move(history[i]));
        } else {
            service.setAside({"chat.history[" + std::to_string(i) + "]", why});
        }
    }
    history = std::move(readable);
    for (const Json::Value& message : history) {
        const std::string from = std::to_string(message["from"].asInt64());
        const std::string to = std::to_string(message["to"].asInt64());
        const long long time = message["time"].asInt64();
        if (message["elems"].isArray()) {
            service.im().addHistory(from, to, elementsOf(message["elems"]), time);
        } else {
            service.im().addHistory(from, to, chatRecord(message), time);
        }
    }
}

}  // namespace localservice
