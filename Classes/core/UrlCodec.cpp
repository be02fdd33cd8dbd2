#include "core/UrlCodec.h"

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
