#pragma once
// JSON for control payloads. Peers are not trusted: parsing is bounded in size
// and nesting and never throws.

#include <json/json.h>

#include <string>

namespace Tarnix {
namespace transport {

// Largest control payload we agree to parse.
constexpr std::size_t kMaxJsonPayload = 1024u * 1024u;

// Parses `text` into `out`. False (with a reason in `error` when given) for
// invalid JSON, a text above kMaxJsonPayload or nesting deeper than 64.
bool parseJson(const std::string& text, Json::Value& out, std::string* error = nullptr);

// Compact one-line form.
std::string writeJson(const Json::Value& value);

}  // namespace transport
}  // namespace Tarnix
