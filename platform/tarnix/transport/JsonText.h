#pragma once
// Compact JSON written straight into a caller's buffer, for the control
// messages we send many of (input events, commands, pings): no document is
// built and no writer is made per message, so a message costs its bytes and
// nothing from the heap once the buffer has met the largest one. The text
// reads back with parseJson as the same values that writeJson would have
// written for a Json::Value of them: reals always carry a fraction or an
// exponent, non-finite reals are null, strings are escaped as JSON needs
// and otherwise kept byte for byte.
//
// Usage, keys in the order they are given:
//   std::string out;
//   JsonText(out).object().field("kind", "key").field("key", 87).end();

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnix {
namespace transport {

class JsonText {
public:
    // Appends to `out` (which the caller may clear first).
    explicit JsonText(std::string& out) : out_(out) {}

    // Containers: an object or array as a value (at the top, or inside an
    // array), or as the value of a key; end() closes the innermost one.
    JsonText& object();
    JsonText& object(std::string_view key);
    JsonText& array(std::string_view key);
    JsonText& end();

    JsonText& field(std::string_view key, int value) { return key_(key).number(static_cast<std::int64_t>(value)); }
    JsonText& field(std::string_view key, unsigned value) { return key_(key).number(static_cast<std::uint64_t>(value)); }
    JsonText& field(std::string_view key, std::int64_t value) { return key_(key).number(value); }
    JsonText& field(std::string_view key, std::uint64_t value) { return key_(key).number(value); }
    JsonText& field(std::string_view key, double value) { return key_(key).real(value); }
    JsonText& field(std::string_view key, bool value) { return key_(key).boolean(value); }
    JsonText& field(std::string_view key, std::string_view value) { return key_(key).text(value); }
    JsonText& field(std::string_view key, const char* value) { return key_(key).text(value); }

    // Array elements.
    JsonText& value(int v) { return element().number(static_cast<std::int64_t>(v)); }
    JsonText& value(double v) { return element().real(v); }
    JsonText& value(std::string_view v) { return element().text(v); }

    // Nesting deeper than this is cut short (closed early): our messages
    // never come near it.
    static constexpr int kMaxDepth = 8;

private:
    JsonText& key_(std::string_view key);
    JsonText& element();
    JsonText& open(char bracket);
    JsonText& number(std::int64_t v);
    JsonText& number(std::uint64_t v);
    JsonText& real(double v);
    JsonText& boolean(bool v);
    JsonText& text(std::string_view v);

    std::string& out_;
    char closers_[kMaxDepth] = {};
    bool first_[kMaxDepth] = {};
    int depth_ = 0;
};

} // namespace transport
} // namespace Tarnix
