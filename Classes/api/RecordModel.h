// The one implementation of the web API's record semantics. Every generated
// record (Classes/api/schema/) decodes, encodes, prints and parses itself by
// calling these functions, so the tolerant readers and the presence rules
// exist exactly once.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ptc {

// Tolerant readers. The integer and floating-point readers raise
// Json::LogicError (key + " EXAMPLE_JSON_TO_INT64 LOGIC ERROR" or
// " EXAMPLE_JSON_TO_DOUBLE LOGIC ERROR") for a value they cannot convert;
// the result handlers of the calls catch it. The string reader never fails.
int64_t jsonToInt64(const Json::Value& value, const std::string& key);
double jsonToDouble(const Json::Value& value, const std::string& key);
std::string jsonToString(const Json::Value& value);

namespace record {

// Text forms through the library's legacy reader and compact writer: their
// output (comments allowed, any root, members in key order, trailing line
// feed) is what peers and stored texts already rely on. readJsonText is
// false for text the reader refuses, nesting beyond its limit of 1000
// levels included; it never throws.
bool readJsonText(const std::string& text, Json::Value& root);
std::string writeCompact(const Json::Value& value);

// The low 32 bits of the integer reader's result, as every int field keeps.
int32_t lowBits(int64_t value);

// Member under key, or nullptr when it is missing or null (both are skipped).
const Json::Value* member(const Json::Value& object, const char* key);

// Decoding one field. Scalars always succeed or raise; the flag is set only
// after the value was read, so a reader that raises leaves the flag alone.
bool read(const Json::Value& object, const char* key, int32_t& value, bool& present);
bool read(const Json::Value& object, const char* key, int64_t& value, bool& present);
bool read(const Json::Value& object, const char* key, double& value, bool& present);
bool read(const Json::Value& object, const char* key, std::string& value, bool& present);
bool read(const Json::Value& object, const char* key, std::vector<int32_t>& value, bool& present);
bool read(const Json::Value& object, const char* key, std::vector<std::string>& value, bool& present);

// A list member: null or an object is skipped, any other non-array refused;
// each element is converted in order and appended, the flag set with the
// first one. The list is not emptied first.
template <class T, class Convert>
bool readList(const Json::Value& object, const char* key, std::vector<T>& value, bool& present,
              Convert convert) {
    const Json::Value* item = member(object, key);
    if (!item || item->isObject()) return true;
    if (!item->isArray()) return false;
    for (Json::ArrayIndex i = 0; i < item->size(); ++i) {
        T element;
        if (!convert((*item)[i], element)) return false;
        present = true;
        value.push_back(std::move(element));
    }
    return true;
}

template <class R>
bool read(const Json::Value& object, const char* key, R& value, bool& present) {
    const Json::Value* item = member(object, key);
    if (!item) return true;
    R fresh;
    if (!fresh.decode(*item)) return false;
    value = std::move(fresh);
    present = true;
    return true;
}

template <class R>
bool read(const Json::Value& object, const char* key, std::vector<R>& value, bool& present) {
    return readList(object, key, value, present,
                    [](const Json::Value& element, R& record) { return record.decode(element); });
}

// Encoding one field, whatever its flag; an empty list writes no key.
void write(Json::Value& object, const char* key, int32_t value);
void write(Json::Value& object, const char* key, int64_t value);
void write(Json::Value& object, const char* key, double value);
void write(Json::Value& object, const char* key, const std::string& value);
void write(Json::Value& object, const char* key, const std::vector<int32_t>& value);
void write(Json::Value& object, const char* key, const std::vector<std::string>& value);

template <class R>
void write(Json::Value& object, const char* key, const R& value) {
    Json::Value nested;
    value.encode(nested);
    object[key] = std::move(nested);
}

template <class R>
void write(Json::Value& object, const char* key, const std::vector<R>& value) {
    if (value.empty()) return;
    Json::Value& list = object[key];
    for (const R& element : value) {
        Json::Value nested;
        element.encode(nested);
        list.append(std::move(nested));
    }
}

template <class R>
std::string print(const R& record) {
    Json::Value root;
    record.encode(root);
    return writeCompact(root);
}

// Resets first: a failed parse leaves a default record, never old contents.
template <class R>
bool parse(R& record, const std::string& text) {
    record = R();
    Json::Value root;
    if (!readJsonText(text, root)) return false;
    return record.decode(root);
}

// parse for callers that read outside text themselves (received and stored
// chat messages, phone frames), where no result handler stands above them:
// a value that a tolerant reader refuses fails the parse like any other
// undecodable text, and the record is left at its defaults.
template <class R>
bool parseGuarded(R& record, const std::string& text) {
    try {
        if (parse(record, text)) return true;
    } catch (const std::exception&) {
    }
    record = R();
    return false;
}

template <class R>
std::vector<R> parseList(const std::string& text) {
    std::vector<R> records;
    Json::Value root;
    if (!readJsonText(text, root) || !root.isArray()) return records;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        R fresh;
        if (fresh.decode(root[i])) records.push_back(std::move(fresh));
    }
    return records;
}

}  // namespace record
}  // namespace ptc
