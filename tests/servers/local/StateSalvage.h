#pragma once

// Reading a saved state that does not parse whole: a file cut short, a
// value nested deeper than the JSON reader goes (it stops at a thousand
// levels), a number past what a double holds. What reads of it is kept and
// every part that does not is named, so the service starts on the rest.

#include <json/value.h>

#include <set>
#include <string>
#include <vector>

namespace localservice {

// An entry of a saved state left out when it was read: where it stood
// ("chat.history[3]", "accounts.accounts") and why.
struct SetAsideEntry {
    std::string entry;
    std::string reason;
};

// Parses `text` as one JSON value; never throws. False with the reader's
// reason when it does not read.
bool parseJson(const std::string& text, Json::Value* value, std::string* reason);

// What salvageJson keeps of a text.
struct Salvaged {
    Json::Value value;
    // Each part that does not read.
    std::vector<SetAsideEntry> setAside;
    // The objects taken apart, by place ("chat"): those whose members did
    // not all read, or that the text's end cut off.
    std::set<std::string> takenApart;
};

// The object `text` holds, as much of it as reads: the whole when it
// parses; else each member that parses on its own and, `levels` deep, the
// members and elements of one that does not. False (with the reason in
// setAside) when the text holds no object at all.
bool salvageJson(const std::string& text, int levels, Salvaged* salvaged);

}  // namespace localservice
