#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/localserver/QueryParams.h"

// The work of one page action, prepared on the server thread and run on the
// UI thread. It owns copies of everything it uses.
struct PageWork {
    int action = 0;
    // What the work calls, e.g. "GameDetailScene::create(12)" or
    // "GoAnyWhere(49)"; for the log and for tests.
    std::string call;
    // The parameter text handed to the router or to a page (empty otherwise).
    std::string json;
    std::function<void()> run;
};

// The vocabulary of the embedded pages: one row per action number, with the
// query keys it reads and the work it makes of them. Numbers without a row go
// to the router with an empty parameter text.
namespace PageActions {

enum class KeyKind {
    Int,
    Text,
    // A text that must be an https address; any other value counts as missing.
    HttpsUrl,
};

enum class Need {
    Required, // missing: the action does nothing
    Optional, // missing: stays absent
    Default,  // missing: the row's default value is used
};

struct KeySpec {
    const char* key;
    KeyKind kind;
    Need need;
    const char* fallback; // for Need::Default
};

// The values of one request, after the row's keys were checked.
class Args {
public:
    bool has(const char* key) const;
    // The value as text, or the empty text when absent.
    const std::string& text(const char* key) const;
    // The value converted as a clamped decimal, or -1 when absent.
    int num(const char* key) const;

    void set(const char* key, std::string value);

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

// Makes the work of the action from its values; an empty result does nothing.
using Effect = std::optional<PageWork> (*)(int action, const Args& args);

enum class Audit {
    None,
    // Logged at warning level whenever a page asks for it.
    Logged,
};

struct Row {
    int action;
    std::vector<KeySpec> keys;
    Effect effect; // null: the action does nothing
    Audit audit = Audit::None;
};

const std::vector<Row>& table();
const Row* findRow(int action);

// The work of `action` for this query, or nothing when the action does
// nothing or a required key is missing. May throw while the work is prepared.
std::optional<PageWork> prepare(int action, const QueryParams& query);

// True for "https://" followed by a host, with no white space or control bytes.
bool isHttpsAddress(const std::string& text);

} // namespace PageActions
