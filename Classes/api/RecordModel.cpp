#include "api/RecordModel.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

// The legacy Reader and FastWriter are the contract of the records' text
// forms (see the header); the library marks them deprecated.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/reader.h>
#include <json/writer.h>

namespace ptc {
namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtol(text, nullptr, 10) as a platform with a 32-bit long gives it: the
// servers and stored texts were written against that clamp, and long is
// 64-bit here, so the clamp is done by hand.
int64_t leadingInt32(const std::string& text) {
    const char* p = text.c_str();
    while (isCSpace(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    constexpr int64_t kMagnitudeLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    while (*p >= '0' && *p <= '9') {
        if (magnitude <= kMagnitudeLimit) magnitude = magnitude * 10 + (*p - '0');
        ++p;
    }
    if (negative) return magnitude >= kMagnitudeLimit ? std::numeric_limits<int32_t>::min() : -magnitude;
    return magnitude >= kMagnitudeLimit ? std::numeric_limits<int32_t>::max() : magnitude;
}

// The texts are read as the C locale reads them, whatever locale the process
// runs in ("2.5" must not turn into 2 under a locale with a decimal comma).
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

}  // namespace

int64_t jsonToInt64(const Json::Value& value, const std::string& key) {
    if (value.isInt64()) return value.asInt64();
    if (value.isBool()) return value.asBool() ? 1 : 0;
    if (value.isString()) return leadingInt32(value.asString());
    throw Json::LogicError(key + " EXAMPLE_JSON_TO_INT64 LOGIC ERROR");
}

double jsonToDouble(const Json::Value& value, const std::string& key) {
    switch (value.type()) {
    case Json::intValue:
    case Json::uintValue:
    case Json::realValue:
        return value.asDouble();
    case Json::stringValue: {
        const std::string text = value.asString();
        return strtod_l(text.c_str(), nullptr, cLocale());
    }
    default:
        throw Json::LogicError(key + " EXAMPLE_JSON_TO_DOUBLE LOGIC ERROR");
    }
}

std::string jsonToString(const Json::Value& value) {
    if (value.isString()) return value.asString();
    std::string text = record::writeCompact(value);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

namespace record {

bool readJsonText(const std::string& text, Json::Value& root) {
    Json::Reader reader;
    try {
        return reader.parse(text, root);
    } catch (const std::exception&) {
        // The reader reports nesting beyond its stack limit by throwing.
        root = Json::Value();
        return false;
    }
}

std::string writeCompact(const Json::Value& value) {
    Json::FastWriter writer;
    return writer.write(value);
}

int32_t lowBits(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

const Json::Value* member(const Json::Value& object, const char* key) {
    const Json::Value* item = object.find(key, key + std::char_traits<char>::length(key));
    if (!item || item->isNull()) return nullptr;
    return item;
}

bool read(const Json::Value& object, const char* key, int32_t& value, bool& present) {
    if (const Json::Value* item = member(object, key)) {
        value = lowBits(jsonToInt64(*item, key));
        present = true;
    }
    return true;
}

bool read(const Json::Value& object, const char* key, int64_t& value, bool& present) {
    if (const Json::Value* item = member(object, key)) {
        value = jsonToInt64(*item, key);
        present = true;
    }
    return true;
}

bool read(const Json::Value& object, const char* key, double& value, bool& present) {
    if (const Json::Value* item = member(object, key)) {
        value = jsonToDouble(*item, key);
        present = true;
    }
    return true;
}

bool read(const Json::Value& object, const char* key, std::string& value, bool& present) {
    if (const Json::Value* item = member(object, key)) {
        value = jsonToString(*item);
        present = true;
    }
    return true;
}

bool read(const Json::Value& object, const char* key, std::vector<int32_t>& value, bool& present) {
    return readList(object, key, value, present, [key](const Json::Value& element, int32_t& number) {
        number = lowBits(jsonToInt64(element, key));
        return true;
    });
}

bool read(const Json::Value& object, const char* key, std::vector<std::string>& value, bool& present) {
    return readList(object, key, value, present, [](const Json::Value& element, std::string& text) {
        text = jsonToString(element);
        return true;
    });
}

void write(Json::Value& object, const char* key, int32_t value) {
    object[key] = Json::Value(Json::Int(value));
}

void write(Json::Value& object, const char* key, int64_t value) {
    object[key] = Json::Value(Json::Int64(value));
}

void write(Json::Value& object, const char* key, double value) {
    object[key] = Json::Value(value);
}

void write(Json::Value& object, const char* key, const std::string& value) {
    object[key] = Json::Value(value);
}

void write(Json::Value& object, const char* key, const std::vector<int32_t>& value) {
    if (value.empty()) return;
    Json::Value& list = object[key];
    for (int32_t element : value) list.append(Json::Value(Json::Int(element)));
}

void write(Json::Value& object, const char* key, const std::vector<std::string>& value) {
    if (value.empty()) return;
    Json::Value& list = object[key];
    for (const std::string& element : value) list.append(Json::Value(element));
}

}  // namespace record
}  // namespace ptc

#pragma GCC diagnostic pop
