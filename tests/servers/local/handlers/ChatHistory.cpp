/*
 * Restores the IM server's stored messages from the service's state at start and keeps that stored
 * list bounded afterwards. load() checks each record, sets aside those that do not read, trims the
 * rest and hands them to the IM server, oldest position first. keep() then appends each new
 * message and counts it. Both share counts_, which load() fills and keep() carries on from, so
 * load() comes first, with the state's lock already held by its caller; keep() takes the state
 * through withState() itself.
 */
#include "ChatHistory.h"

#include "LocalService.h"
#include "StateShape.h"

#include <json/writer.h>

#include <algorithm>
#include <string>
#include <vector>

namespace localservice {

namespace {

// The bound is kept a thousand messages at a time, so that the walk over
// the history it takes comes once in so many messages, not with each.
constexpr std::size_t kTrimSlack = 1000;

using Conversation = std::pair<long long, long long>;

// Gives -1 for a record that is no object and for an id that is missing, fractional or out of
// range, so callers need only test for a positive number.
long long accountOf(const Json::Value& message, const char* key) {
    const Json::Value& id = message.isObject() ? message[key] : Json::Value::nullSingleton();
    return id.isIntegral() && readsAsNumber(id) ? id.asInt64() : -1;
}

// The direction of a message does not matter: 7 to 3 and 3 to 7 both give {3, 7} and share one
// count.
Conversation conversationOf(const Json::Value& message) {
    const long long from = accountOf(message, "from");
    const long long to = accountOf(message, "to");
    return {std::min(from, to), std::max(from, to)};
}

// Empty when the message can go to the IM server; else why not.
std::string misreading(const Json::Value& message) {
    // Has to come first, as the lookups by name below need an object.
    if (!message.isObject()) return "no message record";
    for (const char* key : {"from", "to"}) {
        if (accountOf(message, key) <= 0) return std::string("no account as its ") + key;
    }
    if (!readsAsNumber(message["time"])) return "its time is no number in range";
    if (message.isMember("elems") && !message["elems"].isArray()) return "its elements are no list";
    if (!readsAsNumber(message["seq"])) return "its sequence is no number in range";
    if (message.isMember("msgid") && !message["msgid"].isString()) return "its identity is no text";
    // Only lists and objects are refused here; a number or a boolean passes, since chatRecord()
    // can still turn it into text.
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
    // An empty indentation makes the writer put the whole record on one line.
    writer["indentation"] = "";
    return Json::writeString(writer, record);
}

// The elements of a kept message ({"type", "text"} each), as the IM server
// stores them.
ImTestServer::Elements elementsOf(const Json::Value& elems) {
    ImTestServer::Elements made;
    for (const Json::Value& elem : elems) {
        if (!elem.isObject()) continue;
        // misreading() checks only that the elements are a list, so a wrong type or text inside
        // one falls back to 0 or "" here instead of failing in the conversion.
        made.emplace_back(elem.get("type", 0).isInt() ? elem.get("type", 0).asInt() : 0,
                          elem.get("text", "").isString() ? elem.get("text", "").asString() : "");
    }
    return made;
}

// Keeps each conversation's newest kKeptChatMessages of the list, in their
// order, and counts what is left.
void keepNewest(Json::Value& history, std::map<Conversation, std::size_t>& counts) {
    counts.clear();
    std::vector<bool> kept(history.size());
    bool dropped = false;
    // Walks from the newest message back, so a conversation's count is the message's rank by age.
    // With 11001 messages, the oldest 1001 get ranks 10001 to 11001 and are dropped.
    for (Json::ArrayIndex i = history.size(); i-- > 0;) {
        kept[i] = ++counts[conversationOf(history[i])] <= kKeptChatMessages;
        dropped = dropped || !kept[i];
    }
    // The walk counted dropped messages too; the cap brings 11001 down to the 10000 that stay.
    for (auto& [conversation, count] : counts) count = std::min(count, kKeptChatMessages);
    if (!dropped) return;
    Json::Value newest(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < history.size(); ++i) {
        // Moving leaves emptied values behind in the old list, which the assignment below replaces
        // as a whole.
        if (kept[i]) newest.append(std::move(history[i]));
    }
    history = std::move(newest);
}

} // namespace

void ChatHistory::load(LocalService& service, Json::Value& state) {
    // isMember() is asked first because looking up a missing name in a state that can be changed
    // would add it.
    if (!state.isMember("chat") || !state["chat"].isObject()) return;
    Json::Value& chat = state["chat"];
    Json::Value& history = chat["history"];
    if (!history.isArray()) {
        // A missing history is normal and becomes an empty list without a report; only a value of
        // another kind is set aside.
        if (!history.isNull()) service.setAside({"chat.history", "no list"});
        history = Json::Value(Json::arrayValue);
    }
    Json::Value readable(Json::arrayValue);
    for (Json::ArrayIndex i = 0; i < history.size(); ++i) {
        const std::string why = misreading(history[i]);
        if (why.empty()) {
            readable.append(std::move(history[i]));
        } else {
            // The index is the message's place in the list as loaded, before unreadable ones are
            // taken out.
            service.setAside({"chat.history[" + std::to_string(i) + "]", why});
        }
    }
    history = std::move(readable);
    // Trimmed before the loop below, so the IM server never receives more of a conversation than
    // the state holds.
    keepNewest(history, counts_);
    for (const Json::Value& message : history) {
        const std::string from = std::to_string(message["from"].asInt64());
        const std::string to = std::to_string(message["to"].asInt64());
        const long long time = message["time"].asInt64();
        if (message["elems"].isArray()) {
            service.im().addHistory(from, to, elementsOf(message["elems"]), time, message["seq"].asInt64(),
                                    message.get("msgid", "").asString());
        } else {
            service.im().addHistory(from, to, chatRecord(message), time);
        }
    }
}

void ChatHistory::keep(LocalService& service, const Json::Value& message) {
    service.withState([&](Json::Value& state) {
        service.appendToState("chat", "history", message);
        // A conversation at 10000 takes 1000 more without a walk; the next one makes 11001 and
        // trims it to 10000 again. The walk covers the whole history, so other conversations above
        // the bound are trimmed and recounted with it.
        if (++counts_[conversationOf(message)] <= kKeptChatMessages + kTrimSlack) return 0;
        Json::Value& chat = state["chat"];
        if (chat.isObject() && chat["history"].isArray()) keepNewest(chat["history"], counts_);
        return 0;
    });
}

}  // namespace localservice
