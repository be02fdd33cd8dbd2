#pragma once

// The chat's history in the service's state ("chat": {"history": [...]}):
// every message the IM server stored, {"from", "to", "time"} with its
// "elems" as sent (the demo's seeded lines carry a "text" instead), which a
// restarted service gives the IM server again.

#include <json/value.h>

namespace localservice {

class LocalService;

// Gives the IM server the history of `state`: each message that reads. A
// message that does not read (no sender, a list for its text) is set aside,
// the rest kept.
void loadChatHistory(LocalService& service, Json::Value& state);

}  // namespace localservice
