#pragma once

#include <string>

// The two URL encodings of the client: percent encoding of web API values (a
// space is "%20") and the form encoding of the JSON texts kept in the local
// database (a space is "+"). One decoder reads both.
class UrlCodec {
public:
    static std::string charToHex(unsigned char byte);
    static std::string urlEncode(const std::string& text);
    static std::string urlEncodeForm(const std::string& text);
    static std::string urlDecode(const std::string& text);
};
