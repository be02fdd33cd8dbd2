#include "core/RecordSecrets.h"

#include "api/RecordModel.h"
#include "core/JsonDocument.h"

#include <json/reader.h>
#include <json/value.h>

#include <cctype>
#include <cstdlib>
#include <exception>
#include <memory>

namespace RecordSecrets {

const char* const kMembers[4] = {"login_token", "device_uuid", "wechat_unionid", "app_key"};

namespace {

// Nesting of one document, as the records' own reader bounds it.
constexpr int kMaxDepth = 64;
// A record inside a text inside a record, and so on: deeper than this is no
// record of the service's.
constexpr int kMaxInnerDocuments = 4;
// Each pass resolves one level of escaping (a document inside a text escapes
// its own escapes once more).
constexpr int kMaxUnescapePasses = 2 * kMaxInnerDocuments;

bool isHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// One level of JSON's string escapes resolved: "\u005f" is "_", "\"" a
// quote. A code beyond ASCII stands as "?": no credential's name has one.
std::string unescapeOnce(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        if (text[i + 1] == 'u' && i + 5 < text.size() && isHex(text[i + 2]) && isHex(text[i + 3]) &&
            isHex(text[i + 4]) && isHex(text[i + 5])) {
            const unsigned long code = std::strtoul(text.substr(i + 2, 4).c_str(), nullptr, 16);
            out.push_back(code < 0x80 ? static_cast<char>(code) : '?');
            i += 5;
        } else {
            out.push_back(text[i + 1]);
            ++i;
        }
    }
    return out;
}

bool holdsAName(const std::string& text) {
    for (const char* name : kMembers) {
        if (text.find(name) != std::string::npos) return true;
    }
    return false;
}

bool looksLikeADocument(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && (text[first] == '{' || text[first] == '[');
}

// Whether the text is one JSON document and nothing besides, as the reader
// takes it (it passes over comments and text after the document).
bool isWholeDocument(const std::string& text) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, nullptr);
    } catch (const std::exception&) {
        return false;
    }
}

bool dropSecrets(Json::Value& value, int depth);

// The document's text without its credentials: the text itself when it held
// none; written again from what the reader saw when it held some, or when the
// reader passed over part of the text (text after the document, a comment),
// which may name one; none when it does not read.
std::optional<std::string> scrubDocument(const std::string& text, int depth) {
    Json::Value root;
    if (!readJsonDocument(text, root, nullptr, kMaxDepth)) return std::nullopt;
    if (!dropSecrets(root, depth) && isWholeDocument(text)) return text;
    return ptc::record::writeCompact(root);
}

// A text member that holds a document of its own loses the credentials of
// that document; one cut short that names a credential keeps nothing.
bool scrubInnerDocument(Json::Value& value, int depth) {
    const std::string text = value.asString();
    if (depth > kMaxInnerDocuments || !looksLikeADocument(text) || !namesASecret(text)) return false;
    const std::optional<std::string> kept = scrubDocument(text, depth);
    if (kept && *kept == text) return false;
    value = kept ? *kept : std::string();
    return true;
}

bool dropSecrets(Json::Value& value, int depth) {
    bool dropped = false;
    if (value.isObject()) {
        for (const char* key : kMembers) {
            if (value.isMember(key)) {
                value.removeMember(key);
                dropped = true;
            }
        }
    }
    if (value.isObject() || value.isArray()) {
        for (Json::Value& inner : value) dropped = dropSecrets(inner, depth) || dropped;
    } else if (value.isString()) {
        dropped = scrubInnerDocument(value, depth + 1);
    }
    return dropped;
}

} // namespace

bool namesASecret(const std::string& text) {
    std::string seen = text;
    for (int pass = 0; pass < kMaxUnescapePasses; ++pass) {
        if (holdsAName(seen)) return true;
        std::string next = unescapeOnce(seen);
        if (next == seen) return false;
        seen = std::move(next);
    }
    return holdsAName(seen);
}

std::optional<std::string> withoutSecrets(const std::string& json) {
    if (!namesASecret(json)) return json;
    return scrubDocument(json, 0);
}

} // namespace RecordSecrets
