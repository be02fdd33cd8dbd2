#include "net/LogMask.h"

#include <cctype>

namespace {

// "pass" also covers the server's "old_pass"; "serret" and "appkey" are the
// server's own spellings of the app secret and key in partner answers;
// "app_key" is the social networks' key as the settings name it ("app_key",
// "qq_app_key").
const char* const kSecretWords[] = {"token",  "pass",   "pwd",     "secret", "sig",
                                    "code",   "verify", "answer",  "card",   "unionid",
                                    "openid", "auth",   "cookie",  "session", "ticket",
                                    "serret", "appkey", "app_key"};

// Personal words a user typed, hidden under these keys only (a "reason"
// inside a longer key is the service's own text): the ban appeal's contact
// phone and its reason.
const char* const kPersonalKeys[] = {"tel", "reason"};

bool isKeyChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '%' || c == '[' || c == ']';
}

// End of a JSON string that starts with the quote at `open`; the index after
// its closing quote, or text.size() when it never closes.
size_t skipJsonString(const std::string& text, size_t open) {
    size_t i = open + 1;
    while (i < text.size()) {
        if (text[i] == '\\') {
            i += 2;
        } else if (text[i] == '"') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return text.size();
}

// End of the JSON value that starts at `start`: a string, an object or array
// (brackets balanced, strings skipped), or a bare number or literal.
size_t skipJsonValue(const std::string& text, size_t start) {
    if (start >= text.size()) return start;
    const char first = text[start];
    if (first == '"') return skipJsonString(text, start);
    if (first == '{' || first == '[') {
        int depth = 0;
        size_t i = start;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = skipJsonString(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if (c == '}' || c == ']') {
                if (--depth == 0) return i + 1;
            }
            ++i;
        }
        return text.size();
    }
    size_t i = start;
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' &&
           !std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    return i;
}

// End of a query or form value: up to the next separator. A backslash stops
// it too, so a URL inside a JSON string keeps its escaped closing quote.
size_t skipQueryValue(const std::string& text, size_t start) {
    size_t i = start;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '&' || c == '#' || c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' ||
            std::isspace(static_cast<unsigned char>(c))) {
            break;
        }
        ++i;
    }
    return i;
}

} // namespace

bool LogMask::isSecretKey(const std::string& key) {
    std::string lower;
    lower.reserve(key.size());
    for (char c : key) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const char* word : kSecretWords) {
        if (lower.find(word) != std::string::npos) return true;
    }
    for (const char* personal : kPersonalKeys) {
        if (lower == personal) return true;
    }
    return false;
}

std::string LogMask::mask(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            // A JSON string; when a colon follows, it is a member name.
            const size_t end = skipJsonString(text, i);
            size_t after = end;
            while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after]))) ++after;
            if (after < text.size() && text[after] == ':' && end >= i + 2) {
                const std::string key = text.substr(i + 1, end - i - 2);
                if (isSecretKey(key)) {
                    size_t valueStart = after + 1;
                    while (valueStart < text.size() &&
                           std::isspace(static_cast<unsigned char>(text[valueStart]))) {
                        ++valueStart;
                    }
                    out.append(text, i, valueStart - i);
                    out += '"';
                    out += kMask;
                    out += '"';
                    i = skipJsonValue(text, valueStart);
                    continue;
                }
                out.append(text, i, end - i);
                i = end;
                continue;
            }
            // A string value: copy its quote and look inside it (it may hold
            // a URL with a query).
            out += c;
            ++i;
            continue;
        }
        if (isKeyChar(c) && (i == 0 || !isKeyChar(text[i - 1]))) {
            size_t keyEnd = i;
            while (keyEnd < text.size() && isKeyChar(text[keyEnd])) ++keyEnd;
            if (keyEnd < text.size() && text[keyEnd] == '=' &&
                isSecretKey(text.substr(i, keyEnd - i))) {
                out.append(text, i, keyEnd + 1 - i);
                out += kMask;
                i = skipQueryValue(text, keyEnd + 1);
                continue;
            }
            out.append(text, i, keyEnd - i);
            i = keyEnd;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string LogMask::resultLine(int code, const std::string& body) {
    return "HTTPGETRESULT:" + std::to_string(code) + ", " + mask(body);
}
