/*
 * Turns XML property-list text into nested Value objects by recursive descent, and reads fixed
 * counts of floats from brace-delimited strings. A single cursor, pos_, moves forward through the
 * text, and each parse step starts where the last one stopped. readOpenTag records in selfClosed_
 * whether the tag had a body, and the code handling that tag must read the flag before another tag
 * is opened. A failure returns false up through the recursion, and the caller gets an empty map
 * plus the first message recorded.
 */
#include "2d/CCPlistReader.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {

namespace {

class PlistParser {
public:
    explicit PlistParser(const std::string& text) : text_(text) {}

    // Writes *out only on success. Parsing ends at the root dict's closing tag, and what follows
    // it is not examined.
    bool parseRoot(ValueMap* out) {
        skipProlog();
        std::string tag;
        if (!readOpenTag(&tag)) {
            return fail("no root element");
        }
        // The plist wrapper is optional: a text that starts directly with <dict> is accepted too.
        if (tag == "plist") {
            skipSpace();
            if (!readOpenTag(&tag)) {
                return fail("empty plist");
            }
        }
        if (tag != "dict") {
            return fail("the root is not a dict");
        }
        Value value;
        if (!parseDictBody(&value)) {
            return false;
        }
        *out = value.asValueMap();
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Keeps the first message, since the innermost failure is reported before its callers add
    // theirs while the recursion unwinds. The offset is where the cursor stood then, not always
    // the start of the bad element.
    bool fail(const std::string& message) {
        if (error_.empty()) {
            error_ = message + " at offset " + std::to_string(pos_);
        }
        return false;
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_])) {
            ++pos_;
        }
    }

    // Near the end of the text compare() sees fewer characters and reports a mismatch. It would
    // throw if pos_ went past size(), so code that moves the cursor must stop at size() at the
    // latest.
    bool startsWith(const char* s) const { return text_.compare(pos_, std::strlen(s), s) == 0; }

    // Skips the XML declaration, DOCTYPE and comments before an element.
    void skipProlog() {
        for (;;) {
            skipSpace();
            if (startsWith("<?")) {
                size_t end = text_.find("?>", pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 2;
            } else if (startsWith("<!--")) {
                // Comments must be tested before the plain "<!" case, which would end the skip at
                // the first '>' inside the comment. An unterminated construct moves the cursor to
                // the end of the text.
                size_t end = text_.find("-->", pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 3;
            } else if (startsWith("<!")) {
                size_t end = text_.find('>', pos_);
                pos_ = end == std::string::npos ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Reads "<name ...>" or "<name/>"; selfClosed_ tells which.
    bool readOpenTag(std::string* name) {
        // Returning false here records no message; the caller adds one that says what it expected.
        // Meeting a closing tag also gives false, with the cursor left in front of it.
        skipProlog();
        if (pos_ >= text_.size() || text_[pos_] != '<' || startsWith("</")) {
            return false;
        }
        size_t end = text_.find('>', pos_);
        if (end == std::string::npos) {
            return false;
        }
        std::string inside = text_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        // For "<key/>" the inside is "key/", so the slash is dropped and the name is "key".
        selfClosed_ = !inside.empty() && inside.back() == '/';
        if (selfClosed_) {
            inside.pop_back();
        }
        // Attributes are cut off: "plist version=..." yields "plist". Without a space, nameEnd is
        // npos and substr takes the whole string.
        size_t nameEnd = inside.find_first_of(" \t\r\n");
        *name = inside.substr(0, nameEnd);
        return !name->empty();
    }

    bool readCloseTag(const std::string& name) {
        skipProlog();
        std::string expected = "</" + name;
        if (!startsWith(expected.c_str())) {
            return fail("expected </" + name + ">");
        }
        size_t end = text_.find('>', pos_);
        if (end == std::string::npos) {
            return fail("unterminated </" + name + ">");
        }
        pos_ = end + 1;
        return true;
    }

    // The text runs up to the next '<', so a literal '<' in a value has to be written as an
    // entity. Surrounding spaces and line breaks are kept.
    bool readText(const std::string& name, std::string* out) {
        size_t end = text_.find('<', pos_);
        if (end == std::string::npos) {
            return fail("unterminated <" + name + ">");
        }
        *out = unescape(text_.substr(pos_, end - pos_));
        pos_ = end;
        return readCloseTag(name);
    }

    // Makes a single pass, so decoded output is not decoded again: "&amp;lt;" becomes "&lt;", not
    // "<". An '&' with no later ';' and entities not listed here are copied as they stand.
    static std::string unescape(const std::string& in) {
        std::string out;
        out.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            if (in[i] != '&') {
                out += in[i];
                continue;
            }
            size_t semi = in.find(';', i);
            if (semi == std::string::npos) {
                out += in[i];
                continue;
            }
            std::string entity = in.substr(i + 1, semi - i - 1);
            if (entity == "amp") out += '&';
            else if (entity == "lt") out += '<';
            else if (entity == "gt") out += '>';
            else if (entity == "quot") out += '"';
            else if (entity == "apos") out += '\'';
            else { out += in.substr(i, semi - i + 1); }
            // Lands on the ';', which the loop's ++i then steps over.
            i = semi;
        }
        return out;
    }

    // Expects the opening tag to be already consumed and selfClosed_ to still describe it.
    // Containers recurse through parseDictBody and parseArrayBody, so the call depth follows the
    // nesting of the text.
    bool parseValue(const std::string& tag, Value* out) {
        if (tag == "dict") {
            return parseDictBody(out);
        }
        if (tag == "array") {
            return parseArrayBody(out);
        }
        if (tag == "true" || tag == "false") {
            if (!selfClosed_ && !readCloseTag(tag)) {
                return false;
            }
            *out = Value(tag == "true");
            return true;
        }
        std::string body;
        // A self-closed element leaves body empty, so <string/> gives "" and <integer/> gives 0.
        if (!selfClosed_ && !readText(tag, &body)) {
            return false;
        }
        // strtol and strtod take the leading number and ignore the rest: "12px" reads as 12, and
        // text with no number reads as 0 without failing.
        if (tag == "integer") {
            *out = Value(static_cast<int>(std::strtol(body.c_str(), nullptr, 10)));
        } else if (tag == "real") {
            *out = Value(std::strtod(body.c_str(), nullptr));
        } else if (tag == "string" || tag == "date" || tag == "data") {
            *out = Value(body);
        } else {
            return fail("unknown element <" + tag + ">");
        }
        return true;
    }

    bool parseDictBody(Value* out) {
        ValueMap map;
        // <dict/> has no closing tag to look for and yields an empty map.
        if (!selfClosed_) {
            for (;;) {
                skipProlog();
                if (startsWith("</")) {
                    if (!readCloseTag("dict")) {
                        return false;
                    }
                    break;
                }
                std::string tag;
                if (!readOpenTag(&tag) || tag != "key") {
                    return fail("expected <key> in a dict");
                }
                std::string key;
                if (!selfClosed_ && !readText("key", &key)) {
                    return false;
                }
                // This call also refreshes selfClosed_ for the value's tag, replacing what the key
                // left there; parseValue depends on it.
                if (!readOpenTag(&tag)) {
                    return fail("key '" + key + "' has no value");
                }
                Value value;
                if (!parseValue(tag, &value)) {
                    return false;
                }
                // When a key occurs twice, the later value replaces the earlier one.
                map[key] = std::move(value);
            }
        }
        *out = Value(std::move(map));
        return true;
    }

    // Works like parseDictBody without the keys; elements keep their document order and may be of
    // mixed types.
    bool parseArrayBody(Value* out) {
        ValueVector vector;
        if (!selfClosed_) {
            for (;;) {
                skipProlog();
                if (startsWith("</")) {
                    if (!readCloseTag("array")) {
                        return false;
                    }
                    break;
                }
                std::string tag;
                if (!readOpenTag(&tag)) {
                    return fail("expected a value in an array");
                }
                Value value;
                if (!parseValue(tag, &value)) {
                    return false;
                }
                vector.push_back(std::move(value));
            }
        }
        *out = Value(std::move(vector));
        return true;
    }

    // A reference, not a copy: the string given to the constructor must outlive the parser.
    const std::string& text_;
    size_t pos_ = 0;
    bool selfClosed_ = false;
    std::string error_;
};

// Braces, commas, spaces and tabs all count as plain separators, so nesting is not checked:
// "{{1,2},{3,4}}" and "1 2 3 4" both give four numbers. Scanning stops once count numbers are
// found. On failure, values may be partly filled.
bool parseNumbers(const std::string& text, float* values, int count) {
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            values[found++] = std::strtof(p, &end);
            // A lone '-' or '.' passes the test above but converts to nothing; without this check
            // it would be counted as a 0.
            if (end == p) {
                return false;
            }
            p = end;
        } else if (std::strchr("{}, \t", *p)) {
            ++p;
        } else {
            return false;
        }
    }
    return found == count;
}

} // namespace

// An empty root dict also returns an empty map, so only *error tells it from a failure. Success
// leaves *error untouched; clear it before the call.
ValueMap parsePlistDictionary(const std::string& xml, std::string* error) {
    PlistParser parser(xml);
    ValueMap map;
    if (!parser.parseRoot(&map)) {
        if (error) {
            *error = parser.error().empty() ? "malformed plist" : parser.error();
        }
        return ValueMap();
    }
    return map;
}

bool parsePlistPoint(const std::string& text, float* x, float* y) {
    // Parsing into a local array leaves the caller's outputs unchanged on failure.
    float values[2];
    if (!parseNumbers(text, values, 2)) {
        return false;
    }
    *x = values[0];
    *y = values[1];
    return true;
}

bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h) {
    float values[4];
    if (!parseNumbers(text, values, 4)) {
        return false;
    }
    *x = values[0];
    *y = values[1];
    *w = values[2];
    *h = values[3];
    return true;
}

} // namespace cocos2d
