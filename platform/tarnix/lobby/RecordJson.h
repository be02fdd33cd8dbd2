/*
 * Three recursive templates walk a value by its static type: toJson builds a JSON value, fromJson
 * fills an existing object in place, and print writes text. A type that is no bool, enum, integer,
 * string or vector is taken for a record and must offer visitFields, through which the templates
 * call themselves for its fields.
 */
#pragma once
// JSON form of the lobby records, built from each record's field list
// (RecordFields.h). Decoding is forgiving in one direction only: a missing
// field, or one of the wrong kind, keeps its default; nothing throws.

#include <json/json.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace Tarnix {
namespace record {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Lists longer than this are cut on decoding: the peer is not trusted.
constexpr unsigned kMaxListLength = 100000;

template <class T>
Json::Value toJson(const T& value) {
    // bool must be tested before the integers, because std::is_integral also holds for it and true
    // would go out as the number 1.
    if constexpr (std::is_same_v<T, bool>) {
        return Json::Value(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json::Value(static_cast<Json::Int>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Json::Value(static_cast<Json::Int>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json::Value(value);
    } else if constexpr (IsVector<T>::value) {
        Json::Value list(Json::arrayValue);
        for (const auto& item : value) list.append(toJson(item));
        return list;
    } else {
        Json::Value object(Json::objectValue);
        // The member's name in the struct is the JSON key, so renaming a field changes the wire
        // format.
        value.visitFields([&](const char* name, const auto& field) { object[name] = toJson(field); });
        return object;
    }
}

template <class T>
void fromJson(const Json::Value& in, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        // A number also serves as a flag: 0 gives false, 2 gives true.
        if (in.isBool()) value = in.asBool();
        else if (in.isInt()) value = in.asInt() != 0;
    } else if constexpr (std::is_enum_v<T>) {
        // Numbers without a named enumerator are kept too; the fixed underlying type of the record
        // enums makes the cast well defined.
        if (in.isInt()) value = static_cast<T>(in.asInt());
    } else if constexpr (std::is_integral_v<T>) {
        // isInt also checks the range, so 3000000000 leaves the default in place instead of making
        // asInt throw.
        if (in.isInt()) value = static_cast<T>(in.asInt());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (in.isString()) value = in.asString();
    } else if constexpr (IsVector<T>::value) {
        if (!in.isArray()) return;
        // Clearing first makes resize build fresh elements, so no old content survives where an
        // entry fails to decode. Entries keep their positions: [5, "x", 7] read into a vector of
        // int gives 5, 0, 7.
        value.clear();
        const unsigned n = std::min(in.size(), kMaxListLength);
        value.resize(n);
        for (unsigned i = 0; i < n; ++i) fromJson(in[i], value[i]);
    } else {
        if (!in.isObject()) return;
        value.visitFields([&](const char* name, auto& field) {
            // find returns null for an absent key and adds nothing to the input.
            if (const Json::Value* member = in.find(name, name + std::strlen(name)))
                fromJson(*member, field);
        });
    }
}

template <class T>
T fromJson(const Json::Value& in) {
    // Starts from the defaults, so a Welcome decoded from something other than an object keeps
    // result -1 and can't pass for the 0 of a sign-in.
    T value{};
    fromJson(in, value);
    return value;
}

// name=value pairs in field order, nested records in braces, lists in brackets.
template <class T>
void print(std::ostream& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        out << (value ? "true" : "false");
    } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        out << static_cast<long long>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out << '"' << value << '"';
    } else if constexpr (IsVector<T>::value) {
        out << '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out << ", ";
            print(out, value[i]);
        }
        out << ']';
    } else {
        out << '{';
        bool first = true;
        // A default ObserveGsInfo prints as {id=-1, gsAddress="", tcpPort=-1, udpPort=-1}.
        value.visitFields([&](const char* name, const auto& field) {
            if (!first) out << ", ";
            first = false;
            out << name << '=';
            print(out, field);
        });
        out << '}';
    }
}

}  // namespace record
}  // namespace Tarnix
