#pragma once

// The chat's history in the service's state ("chat": {"history": [...]}):
// every message the IM server stored, {"from", "to", "time"} with its
// "elems" as sent (the demo's seeded lines carry a "text" instead), which a
// restarted service gives the IM server again.

#include <json/value.h>

#include <cstddef>
#include <map>
#include <utility>

namespace localservice {

class LocalService;

// A conversation keeps its newest this many messages, as the client's
// database does (DBUtils::kKeptChatMessages): a partner who sends without
// end costs the service no more memory, disk or time to stop than one who
// has sent that many.
constexpr std::size_t kKeptChatMessages = 10000;

class ChatHistory {
public:
    // Gives the IM server the history of `state`: each message that reads,
    // a conversation's newest kKeptChatMessages. A message that does not
    // read (no sender, a list for its text) is set aside, the rest kept.
    void load(LocalService& service, Json::Value& state);
    // A message the IM server stored joins the history (a line of the
    // state folder's journal); past the bound its conversation's oldest go.
    void keep(LocalService& service, const Json::Value& message);

private:
    // Messages of each conversation (its two accounts, the lower first) in
    // the state's history; under the state's lock.
    std::map<std::pair<long long, long long>, std::size_t> counts_;
};

}  // namespace localservice
