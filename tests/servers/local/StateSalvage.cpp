#include "StateSalvage.h"

#include <json/reader.h>

#include <cctype>
#include <memory>

namespace localservice {

namespace {

// One member (its key's text and its value) or element of a container, as
// offsets into the text.
struct Part {
    size_t keyBegin = 0, keyEnd = 0;
    size_t begin = 0, end = 0;
};

size_t skipSpace(const std::string& text, size_t at, size_t end) {
    while (at < end && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

size_t trimEnd(const std::string& text, size_t begin, size_t end) {
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return end;
}

// The parts of the object or array that starts at `begin`, found by
// counting brackets outside strings: no recursion, so no depth is too deep.
// A container left open by a text cut short ends with the text. False when
// the text there holds neither.
bool splitParts(const std::string& text, size_t begin, size_t end, bool* isObject, std::vector<Part>* parts) {
    size_t at = skipSpace(text, begin, end);
    if (at >= end || (text[at] != '{' && text[at] != '[')) return false;
    *isObject = text[at] == '{';
    size_t depth = 0;
    bool inString = false, escaped = false;
    size_t start = at + 1, colon = 0;
    auto finish = [&](size_t stop) {
        Part part;
        if (*isObject) {
            part.keyBegin = skipSpace(text, start, stop);
            part.keyEnd = trimEnd(text, part.keyBegin, colon ? colon : stop);
            part.begin = colon ? colon + 1 : stop;
        } else {
            part.begin = start;
        }
        part.begin = skipSpace(text, part.begin, stop);
        part.end = trimEnd(text, part.begin, stop);
        if (part.end > part.begin || part.keyEnd > part.keyBegin) parts->push_back(part);
        start = stop + 1;
        colon = 0;
    };
    for (++at; at < end; ++at) {
        const char c = text[at];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0) {
                finish(at);
                return true;
            }
            --depth;
        } else if (depth == 0 && c == ',') {
            finish(at);
        } else if (depth == 0 && c == ':' && *isObject && colon == 0) {
            colon = at;
        }
    }
    finish(end);
    return true;
}

// The reader's reason, which spans lines, for one line of the log.
std::string oneLine(const std::string& reason) {
    std::string line;
    for (const char c : reason) {
        const bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && (line.empty() || line.back() == ' ')) continue;
        line += space ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string joined(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// Keeps what reads of text[begin, end) in `value`; false when none of it is
// kept (and so named in setAside).
bool salvageValue(const std::string& text, size_t begin, size_t end, int levels, const std::string& path,
                  Json::Value* value, Salvaged* salvaged) {
    std::vector<SetAsideEntry>* setAside = &salvaged->setAside;
    std::string reason;
    if (parseJson(text.substr(begin, end - begin), value, &reason)) return true;
    bool isObject = false;
    std::vector<Part> parts;
    if (levels <= 0 || !splitParts(text, begin, end, &isObject, &parts)) {
        setAside->push_back({path.empty() ? "the whole file" : path, "it does not read (" + oneLine(reason) + ")"});
        return false;
    }
    if (isObject) salvaged->takenApart.insert(path);
    *value = Json::Value(isObject ? Json::objectValue : Json::arrayValue);
    for (size_t index = 0; index < parts.size(); ++index) {
        const Part& part = parts[index];
        Json::Value key;
        std::string name = path + "[" + std::to_string(index) + "]";
        if (isObject) {
            std::string why;
            if (!parseJson(text.substr(part.keyBegin, part.keyEnd - part.keyBegin), &key, &why) || !key.isString()) {
                setAside->push_back({joined(path, "(member " + std::to_string(index) + ")"), "its name does not read"});
                continue;
            }
            name = joined(path, key.asString());
        }
        Json::Value kept;
        if (!salvageValue(text, part.begin, part.end, levels - 1, name, &kept, salvaged)) continue;
        if (isObject) {
            (*value)[key.asString()] = std::move(kept);
        } else {
            value->append(std::move(kept));
        }
    }
    return true;
}

} // namespace

bool parseJson(const std::string& text, Json::Value* value, std::string* reason) {
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value parsed;
    try {
        // The reader throws, rather than fails, past its nesting limit.
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, reason)) return false;
    } catch (const std::exception& e) {
        if (reason) *reason = e.what();
        return false;
    }
    *value = std::move(parsed);
    return true;
}

bool salvageJson(const std::string& text, int levels, Salvaged* salvaged) {
    Json::Value read;
    if (!salvageValue(text, 0, text.size(), levels, "", &read, salvaged)) return false;
    if (!read.isObject()) {
        salvaged->setAside.push_back({"the whole file", "it holds no object"});
        return false;
    }
    salvaged->value = std::move(read);
    return true;
}

}  // namespace localservice
