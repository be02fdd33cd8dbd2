/*
 * Writes JSON piece by piece onto the end of the caller's string. Public calls first go through
 * element or key_, which place the comma and the key, and then append the value itself. A small
 * stack holds, per open container, its closing bracket and whether it is still empty; open pushes
 * a level and end pops it.
 */
#include "tarnix/transport/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Tarnix {
namespace transport {

// Object members and array elements both pass through here, so commas depend on the innermost
// level alone. Two fields a=1 and b=2 give {"a":1,"b":2}: the first clears the flag, the second
// finds it cleared and writes the comma.
JsonText& JsonText::element() {
    if (depth_ > 0) {
        if (!first_[depth_ - 1]) out_.push_back(',');
        first_[depth_ - 1] = false;
    }
    return *this;
}

// The value must follow directly, without another element(), or a comma would land after the
// colon.
JsonText& JsonText::key_(std::string_view key) {
    element();
    text(key);
    out_.push_back(':');
    return *this;
}

JsonText& JsonText::open(char bracket) {
    out_.push_back(bracket);
    if (depth_ < kMaxDepth) {
        closers_[depth_] = bracket == '{' ? '}' : ']';
        first_[depth_] = true;
        ++depth_;
    } else {
        // Deeper than we keep track of: closed at once, so the text stays whole.
        out_.push_back(bracket == '{' ? '}' : ']');
    }
    return *this;
}

JsonText& JsonText::object() { return element().open('{'); }
JsonText& JsonText::object(std::string_view key) { return key_(key).open('{'); }
JsonText& JsonText::array(std::string_view key) { return key_(key).open('['); }

JsonText& JsonText::end() {
    // With nothing open, a surplus end() writes nothing.
    if (depth_ > 0) out_.push_back(closers_[--depth_]);
    return *this;
}

JsonText& JsonText::number(std::int64_t v) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, v);
    // The longest 64-bit value takes 20 characters, so 24 suffice. to_chars adds no terminator;
    // result.ptr marks the end.
    out_.append(digits, result.ptr);
    return *this;
}

JsonText& JsonText::number(std::uint64_t v) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, v);
    out_.append(digits, result.ptr);
    return *this;
}

JsonText& JsonText::real(double v) {
    if (!std::isfinite(v)) {
        out_.append("null");
        return *this;
    }
    // Seventeen digits read back as the same double; a real keeps a
    // fraction, so it reads back as a real and not as an integer.
    char digits[32];
    const int length = std::snprintf(digits, sizeof digits, "%.17g", v);
    if (length <= 0) {
        out_.append("null");
        return *this;
    }
    const std::string_view written(digits, static_cast<std::size_t>(length));
    out_.append(written);
    // 3.0 prints as "3" and becomes "3.0", while 1e20 prints as "1e+20" and is left alone.
    if (written.find_first_of(".eE") == std::string_view::npos) out_.append(".0");
    return *this;
}

JsonText& JsonText::boolean(bool v) {
    out_.append(v ? "true" : "false");
    return *this;
}

JsonText& JsonText::text(std::string_view v) {
    static const char hex[] = "0123456789abcdef";
    out_.push_back('"');
    for (char c : v) {
        // Plain char may be signed; compared as such, a UTF-8 byte like 0xc3 would be negative and
        // pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out_.append("\\\""); break;
        case '\\': out_.append("\\\\"); break;
        case '\b': out_.append("\\b"); break;
        case '\f': out_.append("\\f"); break;
        case '\n': out_.append("\\n"); break;
        case '\r': out_.append("\\r"); break;
        case '\t': out_.append("\\t"); break;
        default:
            if (byte < 0x20) {
                const char escaped[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf]};
                out_.append(escaped, sizeof escaped);
            } else {
                out_.push_back(c);
            }
        }
    }
    out_.push_back('"');
    return *this;
}

} // namespace transport
} // namespace Tarnix
