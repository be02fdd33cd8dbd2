/*
 * Turns the JSON text into a list of comments sorted by millisecond, skipping unusable entries
 * rather than rejecting the whole array. For each object, member finds a field under any of its
 * names, then textOf and secondsOf check its type and bound its size or range.
 */
#include "ui/DanmakuTimeline.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/JsonDocument.h"

namespace danmaku_timeline {

namespace {

constexpr int kMaxSeconds = 24 * 3600;

const Json::Value* member(const Json::Value& entry, std::initializer_list<const char*> names) {
    // The first name with a non-null value wins; a null one falls through to the next name.
    for (const char* name : names) {
        if (entry.isMember(name) && !entry[name].isNull()) return &entry[name];
    }
    return nullptr;
}

std::string textOf(const Json::Value* value) {
    if (!value || !value->isString()) return {};
    std::string text = value->asString();
    if (text.size() > kMaxTextBytes) {
        // text[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves
        // back: a character in bytes 191 to 193 is dropped whole and 191 bytes stay.
        size_t cut = kMaxTextBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

// Seconds, from a number or a text of digits; none when it is neither.
std::optional<double> secondsOf(const Json::Value* value) {
    if (!value) return 0.0;
    double seconds = -1;
    if (value->isNumeric()) {
        seconds = value->asDouble();
    } else if (value->isString()) {
        const std::string text = value->asString();
        if (text.empty() || text.size() > 12) return std::nullopt;
        char* end = nullptr;
        seconds = std::strtod(text.c_str(), &end);
        if (!end || *end != '\0') return std::nullopt;
    } else {
        return std::nullopt;
    }
    // strtod also accepts "inf" and "nan", which must not reach the rounding in parse.
    if (!std::isfinite(seconds)) return std::nullopt;
    return std::clamp(seconds, 0.0, static_cast<double>(kMaxSeconds));
}

}  // namespace

std::vector<DanmakuComment> parse(const std::string& timeline) {
    std::vector<DanmakuComment> comments;
    Json::Value root;
    if (!readJsonDocument(timeline, root, nullptr, 8) || !root.isArray()) return comments;
    for (const Json::Value& entry : root) {
        // Counts accepted entries before the sort, so a longer array keeps its first ones in array
        // order, not the earliest in time.
        if (comments.size() >= kMaxComments) break;
        if (!entry.isObject()) continue;
        DanmakuComment comment;
        comment.text = textOf(member(entry, {"msg", "danmu_msg", "text", "m"}));
        if (comment.text.empty()) continue;
        const std::optional<double> seconds = secondsOf(member(entry, {"time", "show_time", "t"}));
        if (!seconds) continue;
        // The clamp limits this to 86400000, which fits an int.
        comment.ms = static_cast<int>(std::lround(*seconds * 1000));
        comments.push_back(std::move(comment));
    }
    std::stable_sort(comments.begin(), comments.end(),
                     [](const DanmakuComment& a, const DanmakuComment& b) { return a.ms < b.ms; });
    return comments;
}

}  // namespace danmaku_timeline
