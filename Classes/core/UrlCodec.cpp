#include "core/UrlCodec.h"

#include <cctype>

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

bool isUnreservedMark(char c) { return c == '-' || c == '_' || c == '.' || c == '~'; }

// ASCII only: the stored texts were written with the "C" locale's test, so
// bytes above 127 are always escaped.
bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string encode(const std::string& text, bool spaceAsPlus) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAsciiAlnum(byte) || isUnreservedMark(c)) {
            out += c;
        } else if (spaceAsPlus && c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += UrlCodec::charToHex(byte);
        }
    }
    return out;
}

} // namespace

std::string UrlCodec::charToHex(unsigned char byte) {
    return {kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
}

std::string UrlCodec::urlEncode(const std::string& text) { return encode(text, false); }

std::string UrlCodec::urlEncodeForm(const std::string& text) { return encode(text, true); }

std::string UrlCodec::urlDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
            continue;
        }
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        // A "%" without two hexadecimal digits is kept as it stands.
        out += c;
    }
    return out;
}

bool UrlCodec::isSecureOrLoopback(const std::string& url) {
    auto startsWithNoCase = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (startsWithNoCase("https://")) return url.size() > 8;
    if (!startsWithNoCase("http://")) return false;
    const std::string rest = url.substr(7);
    const size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) return false; // user info hides the real host
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string after = authority.substr(close + 1);
        if (!after.empty() && after[0] != ':') return false;
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "localhost" || host == "[::1]") return true;
    // 127.a.b.c in dotted decimal only.
    if (host.compare(0, 4, "127.") != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        size_t j = host.find('.', i);
        if (j == std::string::npos) j = host.size();
        const std::string part = host.substr(i, j - i);
        if (part.empty() || part.size() > 3) return false;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
        }
        if (std::stoi(part) > 255) return false;
        ++parts;
        i = j + 1;
    }
    return parts == 4;
}
